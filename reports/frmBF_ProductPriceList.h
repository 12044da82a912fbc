#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class CellEditor;
class FlexGrid;
class QKeyEvent;
class QLineEdit;
class QToolBar;

// The price list: every active product with its price and cost on one grid, new prices and
// costs typed into floating editors, all changed products saved in one transaction, header
// sorting and the export. The window has no modes; a save reloads the list.
class frmBF_ProductPriceList : public QWidget
{
    Q_OBJECT

public:
    explicit frmBF_ProductPriceList(QWidget *parent = nullptr);

    int recordCount() const { return lngRecordCount; }
    bool isDirty() const { return bolDirty; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Grid columns the window reads and writes.
    enum Column {
        ColCode = 0,
        ColName = 1,
        ColPrice = 4,
        ColNewPrice = 5,
        ColCost = 6,
        ColNewCost = 7,
        ColFlag = 10,
    };

    void createControls();
    void createLayout();
    void connectSignals();
    CellEditor *createEditor(const QString &name);

    void Form_Load();
    void subFormRefresh();
    void FlexInitial();
    void subFormCaptionRefresh();
    void toolBarClicked(const QString &key);
    bool keyPreview(QKeyEvent *event);
    bool confirmLeave();
    void closeWindow();

    bool gridKey(QKeyEvent *event);
    void gridEnter();
    void FlexCellEdit(int row, int col, const QString &text, bool typed);
    bool editorKey(QLineEdit *editor, QKeyEvent *event);
    void acceptEditor(QLineEdit *editor);
    void closeEditor(QLineEdit *editor, bool focusGrid);
    void closeEditors();
    void FlexMarkRow(int row);
    bool rowHasProductName(int row) const;

    void subFormSave();
    bool FormSave(QStringList &notFound);
    QString updateStatement(int row) const;
    void headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row,
                       int col);
    void subConverExcel();

    QString strFormCaption;
    qint32 lngRecordCount = 0;
    bool bolDirty = false;
    int intCurRow = 0;
    int intCurCol = 0;
    bool m_loaded = false;
    bool m_saveLocked = false; // no product at the first load: nothing can ever be saved
    QString m_lastSql;

    QToolBar *m_toolBar = nullptr;
    FlexGrid *m_grid = nullptr;
    CellEditor *m_priceEditor = nullptr;
    CellEditor *m_costEditor = nullptr;
};

// An editor's text as the grid takes it: its leading whole number digit for digit (a sign
// and digits, leading zeros dropped), "0" when it has none.
QString PriceListEntry(const QString &typed);
