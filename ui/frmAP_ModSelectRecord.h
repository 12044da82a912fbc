#pragma once

#include "data/PagedStatement.h"

#include <QDialog>

#include <functional>
#include <optional>

class FlexGrid;
class QPushButton;

// The record picker: the rows of a statement in a grid; the current row is the choice.
class frmAP_ModSelectRecord : public QDialog
{
    Q_OBJECT

public:
    explicit frmAP_ModSelectRecord(QWidget *parent = nullptr);

    void setSelectCommandText(const QString &sql) { m_sql = sql; }
    QString SelectValue() const { return m_value; }
    QString SelectName() const { return m_name; }
    bool Selected() const { return m_selected; }
    int RecordCount() const { return m_recordCount; }
    void Dispose() { deleteLater(); }
    // Loads the rows (done when shown).
    void FormLoad();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int PageRows = 200;

    void createControls();
    // The detail a failure to read the rows is reported with.
    std::function<QString()> loadFailure() const;
    void sizeColumns();
    void takeRow(int row);
    void confirm();
    // Rows of a long list come a page at a time: the first at once, more as the user scrolls
    // near the end; Ctrl+End shows the last page, and more come as the user scrolls back; a
    // header click has the database order the rows and shows the page of the current row's
    // place, counted from the start or, after Ctrl+End, from the end.
    // Whether the rows were read; after a failure reading on waits for the user's next action.
    bool fetchMore(int count);
    bool fetchBefore(int count);
    void noteReadFailed();
    void fetchNearEnds();
    bool fetchAll();
    bool showEnd(bool last);
    bool sortsInDatabase(int col) const;
    std::optional<bool> sortInDatabase(int col, int sortSetting);
    // A place in the order: a key and, ordered by a column, the value there.
    struct Place
    {
        QString key;
        QString sortText;
        bool sortNull = false;
    };
    // Rows of the order given, from its start or from a place the rows shown reach; with the
    // place reached.
    enum class From { Start, LastShown, FirstShown };
    struct Page
    {
        QVector<QString> texts;
        bool complete = true;
        Place reached;
    };
    Page readPage(const PagedStatement &order, From from, int count) const;
    // Reads, reporting a failure as the list's; nothing when it failed.
    std::optional<Page> read(const PagedStatement &order, From from, int count);
    bool inOrdersDirection(Page &page);
    // The rows shown replaced by a page read from the start of the order, or from its end.
    void showPage(Page &&page, bool fromEnd);

    FlexGrid *m_grid;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_sql;
    QString m_designedCaption;
    QString m_value;
    QString m_name;
    int m_recordCount = 0;
    bool m_selected = false;
    bool m_loaded = false;
    int m_keyColumn = -1;
    bool m_fromStart = true; // the rows shown begin with the order's first
    bool m_complete = true;  // and end with its last
    bool m_readFailed = false;
    bool m_changingRows = false; // the scroll bar moves with the rows: no reading on meanwhile
    PagedStatement m_order{QString()};
    QVector<bool> m_textColumns; // columns whose values are texts, which the database can order
    // Where the rows shown begin and end in the order.
    Place m_first;
    Place m_last;
};
