/*
 * Shows active products with their units, suppliers and categories in a grid where price and cost
 * can be edited, saved or exported. The first show runs the load, which rebuilds the grid from one
 * query and then lays out headers, widths and alignment from the column table. Cell entry, header
 * clicks and double clicks keep the current row and column in step and refresh the window title
 * from the product on that row. Two cell editors, one for price and one for cost, sit on the grid;
 * a refresh or a header click closes them first, and bolDirty decides whether Escape asks before
 * closing.
 */
#include "reports/frmBF_ProductPriceList.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "reports/modVBA_Excel.h"
#include "ui/CellEditor.h"
#include "ui/ChildWindow.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/GridSort.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "base/MsgBox.h"
#include "ui/ToolBar.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The right joins keep products that have no unit, supplier or category. The empty columns hold
// the grid's places for the saved price, the adjusted cost and the change flag. Products with a
// null InActive count as active.
const QString LoadStatement = QStringLiteral(
    "SELECT P.ProductID, P.ProductName, MU.MeasurementUnitName, MU.MeasurementUnitID, "
    "P.Price AS 原始售價, '' AS 儲存後售價 , "
    "P.Cost AS 原始成本, '' AS 調整成本, S.SupplierName, PC.ProductCategoryName, "
    "'' AS ItemActive "
    "FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
    "[BF_Supplier] AS S RIGHT JOIN ("
    "[BC_MeasurementUnit] AS MU RIGHT JOIN [BF_Product] AS P "
    "ON MU.MeasurementUnitID = P.MeasurementUnitID "
    ") ON S.SupplierID = P.SupplierID "
    ") ON PC.ProductCategoryID = P.ProductCategoryID "
    "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) "
    "ORDER BY P.SortOrder, S.SupplierName, PC.ProductCategoryName ");

// One entry per grid column, in query order. Width is in twips, and an empty alignment leaves the
// grid's default.
struct ColumnLayout
{
    const char *header;
    int twips;
    Qt::Alignment alignment;
};

// The unit number and the change flag have width 0, so they are in the grid but not shown.
const ColumnLayout Columns[] = {
    {"產品代碼", 1100, {}},          {"產品名稱", 1500, {}},
    {"單位名稱", 1300, Qt::AlignHCenter}, {"MeasurementUnitID", 0, {}},
    {"原始售價", 1100, Qt::AlignRight},   {"儲存後售價", 1300, Qt::AlignRight},
    {"原始成本", 1100, Qt::AlignRight},   {"儲存後成本", 1300, Qt::AlignRight},
    {"供應商名稱", 2200, {}},        {"產品類別", 2200, {}},
    {"ItemActive", 0, {}},
};
constexpr int ColumnCount = int(std::size(Columns));

// Grid columns 0, 1, 2, 4 to 9: all but the unit number and the change flag.
constexpr qint32 ExportMask = 1015;

} // namespace

// Keeps the optional minus and the run of digits that starts the trimmed text, drops the rest and
// strips leading zeros. For example, " -007.5x" gives "-7". Text with no leading digits (including
// "+5", "-" or "abc") gives "0", and "-0" gives "0" too.
QString PriceListEntry(const QString &typed)
{
    const QString text = typed.trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    qsizetype end = negative ? 1 : 0;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') &&
           text.at(end) <= QLatin1Char('9'))
        ++end;
    QString digits = text.mid(negative ? 1 : 0, end - (negative ? 1 : 0));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Makes a zero never carry a minus sign.
    if (digits.isEmpty() || digits == QLatin1String("0"))
        return QStringLiteral("0");
    return negative ? QLatin1Char('-') + digits : digits;
}

frmBF_ProductPriceList::frmBF_ProductPriceList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBF_ProductPriceList"));
    setWindowTitle(QStringLiteral("產品售價一覽"));
    // Kept before anything can change the caption: a workspace frame focuses the grid early.
    strFormCaption = windowTitle();
    createControls();
    createLayout();
    connectSignals();
}

void frmBF_ProductPriceList::createControls()
{
    m_toolBar = modUI::CreateToolBar(
        this, QStringLiteral("tlbMain"),
        {{QStringLiteral("Refresh"), QStringLiteral("重新整理"),
          QStringLiteral("重新載入產品價格一覽資料（快速鍵：F5）")},
         {QStringLiteral("Export"), QStringLiteral("匯出"), QStringLiteral("匯出目前的資料至Excel")},
         {QStringLiteral("Save"), QStringLiteral("儲存"),
          QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）")},
         {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
         {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開此表單（快速鍵：ESC）")}},
        [this](const QString &key) { toolBarClicked(key); });
    QAction *print = modUI::ToolBarButton(m_toolBar, QStringLiteral("Print"));
    // The Print button is both hidden and disabled, so neither the toolbar nor an action shortcut
    // reaches it.
    print->setVisible(false);
    print->setEnabled(false);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
    m_grid->setTabKeyNavigation(false); // Tab moves between controls, as in the other windows
    m_priceEditor = createEditor(QStringLiteral("txtBuffPrice"));
    m_costEditor = createEditor(QStringLiteral("txtBuffCost"));
}

CellEditor *frmBF_ProductPriceList::createEditor(const QString &name)
{
    // The callback finds the editor by its object name among the grid's children and closes it
    // only while it is visible, so a hidden editor is left alone.
    auto *editor = new CellEditor(m_grid, name, 6, modUI::KindQuantity, {}, [this, name] {
        auto *self = m_grid->findChild<QLineEdit *>(name);
        if (self && self->isVisible())
            closeEditor(self, false);
    });
    QFont font = editor->font();
    font.setFamily(QStringLiteral("Arial"));
    editor->setFont(font);
    // Keys typed in the editor go to editorKey before the editor handles them.
    modUI::InstallKeyPreview(
        editor, [this, editor](QKeyEvent *event) { return editorKey(editor, event); });
    return editor;
}

void frmBF_ProductPriceList::createLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    int width = 0;
    for (const ColumnLayout &column : Columns)
        width += FlexGrid::twipsToPixels(column.twips);
    // Hidden columns add nothing to the width. The 24 extra pixels leave room for the vertical
    // scroll bar.
    m_grid->setMinimumSize(width + 24, 420); // every column in sight, room for the scroll bar
}

void frmBF_ProductPriceList::connectSignals()
{
    connect(m_grid, &FlexGrid::cellEntered, this, [this](int row, int col) {
        intCurRow = row;
        intCurCol = col;
        subFormCaptionRefresh();
    });
    connect(m_grid, &FlexGrid::mouseUp, this, &frmBF_ProductPriceList::headerClicked);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        intCurRow = index.row();
        intCurCol = index.column();
        gridEnter();
    });
    modUI::InstallKeyPreview(m_grid, [this](QKeyEvent *event) { return gridKey(event); });
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

void frmBF_ProductPriceList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads data, so showing the window again after hiding it keeps any edits.
    if (m_loaded)
        return;
    m_loaded = true;
    modUI::SetChildFrame(this);
    Form_Load();
}

void frmBF_ProductPriceList::Form_Load()
{
    subFormRefresh();
    modUI::SetFocusGrid(m_grid);
}

void frmBF_ProductPriceList::subFormRefresh()
{
    // This is set before the Procedure is built so that its failure report can quote the
    // statement.
    m_lastSql = LoadStatement;
    Procedure proc([this] {
        return modMain::ExceptionHeader(objectName() + QStringLiteral(".Form_Load")) +
               modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　："), m_lastSql);
    });
    // If a step fails, the shared connection is closed so it is not left open.
    proc.onFailure([] { modConn::CloseConnection(); });
    proc.step([&] {
        closeEditors();
        bolDirty = false;
        setWindowTitle(strFormCaption);
        m_grid->setRedraw(false);
        // The grid drops to its header row and the count to 0, so a failed connection leaves an
        // empty grid that reports 0 records.
        m_grid->clearAll();
        m_grid->setCols(ColumnCount);
        m_grid->setFixedRows(1);
        m_grid->setRows(1);
        lngRecordCount = 0;
        if (modConn::OpenConnection()) {
            Recordset rs;
            rs.open(m_lastSql, modConn::SharedConnection());
            m_grid->fillFromRecordset(rs);
            lngRecordCount = rs.recordCount();
            rs.close();
            modConn::CloseConnection();
        }
        // Header texts and widths are applied after the fill, so they are what row 0 and the
        // column widths show.
        FlexInitial();
        m_grid->paintBandsOfFive();
        m_grid->setRedraw(true);
    });
    // Redraw is turned on again outside the step, so the grid repaints even if the step stopped
    // before its own call.
    m_grid->setRedraw(true);
    intCurRow = m_grid->row();
    intCurCol = m_grid->col();
    subFormCaptionRefresh();
    // This method only sets the lock, and the Save button follows whatever value the lock holds.
    if (lngRecordCount == 0)
        m_saveLocked = true;
    modUI::ToolBarButton(m_toolBar, QStringLiteral("Save"))->setEnabled(!m_saveLocked);
}

void frmBF_ProductPriceList::FlexInitial()
{
    for (int col = 0; col < ColumnCount; ++col) {
        const ColumnLayout &column = Columns[col];
        m_grid->setTextMatrix(0, col, QString::fromUtf8(column.header));
        m_grid->setColWidth(col, column.twips);
        if (column.alignment)
            m_grid->setColAlignment(col, column.alignment | Qt::AlignVCenter);
        m_grid->setCellAlignment(0, col, Qt::AlignCenter);
    }
}

void frmBF_ProductPriceList::subFormCaptionRefresh()
{
    // The title changes only when the current row is a body row.
    if (intCurRow < m_grid->fixedRows() || intCurRow >= m_grid->rows())
        return;
    // For example, with 120 records on a row for code A01, the title becomes the stored title,
    // then "：A01 - " followed by the name, then "（共 120 筆紀錄）".
    setWindowTitle(strFormCaption + QStringLiteral("：") + m_grid->textMatrix(intCurRow, ColCode) +
                   QStringLiteral(" - ") + m_grid->textMatrix(intCurRow, ColName) +
                   QStringLiteral("（共 ") + QString::number(lngRecordCount) +
                   QStringLiteral(" 筆紀錄）"));
}

void frmBF_ProductPriceList::toolBarClicked(const QString &key)
{
    if (key == QLatin1String("Refresh"))
        subFormRefresh();
    else if (key == QLatin1String("Export"))
        subConverExcel();
    else if (key == QLatin1String("Save"))
        subFormSave();
    else if (key == QLatin1String("Quit"))
        closeWindow();
}

bool frmBF_ProductPriceList::keyPreview(QKeyEvent *event)
{
    const int key = event->key();
    // Escape is always consumed, even when the user chooses to stay.
    if (key == Qt::Key_Escape) {
        if (confirmLeave())
            closeWindow();
        return true;
    }
    if (key == Qt::Key_F5)
        subFormRefresh();
    else if (key == Qt::Key_S && event->modifiers() & Qt::ControlModifier)
        subFormSave();
    else if (key == Qt::Key_E && event->modifiers() == Qt::ControlModifier)
        toolBarClicked(QStringLiteral("Export")); // the export without the mouse, as in the reports
    else
        return false;
    return true;
}

// True to close: nothing changed, or the user lets the changes go.
bool frmBF_ProductPriceList::confirmLeave()
{
    if (!bolDirty)
        return true;
    const QString crlf = QLatin1String(modMain::CRLF);
    // The second button is the default, so pressing Enter keeps the window open.
    return modUI::MsgBox(
               QStringLiteral("是否離開目前產品售價調整作業，且不需儲存目前的編輯？") + crlf + crlf,
               modUI::YesNo | modUI::Question | modUI::DefaultButton2,
               QStringLiteral("確認離開？")) == modUI::AnswerYes;
}

void frmBF_ProductPriceList::closeWindow()
{
    modUI::CloseChildWindow(this);
}

void frmBF_ProductPriceList::headerClicked(Qt::MouseButton button,
                                           Qt::KeyboardModifiers modifiers, int row, int col)
{
    // Only clicks on the header row are handled.
    if (row != 0)
        return;
    closeEditors(); // an open editor belongs to the row it was opened on
    const QPoint at = m_grid->cellRect(row, col).center();
    // The click is passed on as the centre of the header cell, whatever point was actually
    // clicked.
    modUI::GridMouseUP(this, m_grid, button, modifiers, at.x(), at.y());
    m_grid->paintBandsOfFive();
    // The current column is kept, but the row index may now hold a different product.
    intCurRow = m_grid->row(); // another product now stands in the current row
    subFormCaptionRefresh();
}

void frmBF_ProductPriceList::subConverExcel()
{
    modUI::SetWaitState(this, true);
    modVBA_Excel::ExportSettings settings;
    // The export is named after the stored title, without the product text that the title may
    // currently show.
    settings.name = strFormCaption;
    settings.columnMask = ExportMask;
    modVBA_Excel::subConverExcel(m_grid, settings);
    modUI::SetWaitState(this, false);
    modUI::SetFocusGrid(m_grid); // F5 and Esc work again without a click, also after a refusal
}
