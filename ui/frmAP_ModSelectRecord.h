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
    void createControls();
    // The detail a failure to read the rows is reported with.
    std::function<QString()> loadFailure() const;
    void sizeColumns();
    void takeRow(int row);
    void confirm();
    // Rows of a long list come a page at a time: the first at once, more as the user scrolls
    // near the end; a header click has the database order it and shows its first page again.
    // Whether the rows were read; after a failure reading on waits for the user's next action.
    bool fetchMore(int count);
    void noteReadFailed();
    void fetchNearEnd();
    bool fetchAll();
    bool sortsInDatabase(int col) const;
    std::optional<bool> sortInDatabase(int col, int sortSetting);
    // The rows after those shown in the order given, or from its start; the place reached.
    struct Page
    {
        QVector<QString> texts;
        bool complete = true;
        QString lastKey;
        QString lastSortText;
        bool lastSortNull = false;
    };
    Page readPage(const PagedStatement &order, bool fromStart, int count) const;
    void takePlace(Page &&page);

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
    bool m_complete = true;
    bool m_readFailed = false;
    PagedStatement m_order{QString()};
    QVector<bool> m_textColumns; // columns whose values are texts, which the database can order
    // Where the rows shown end in the order.
    QString m_lastKey;
    QString m_lastSortText;
    bool m_lastSortNull = false;
};
