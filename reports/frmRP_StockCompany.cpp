#include "reports/frmRP_StockCompany.h"

#include "app/ExceptionReport.h"
#include "app/Procedure.h"
#include "app/modMain.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "reports/modVBA_Excel.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/GridSort.h"
#include "ui/KeyPreview.h"
#include "ui/ToolBar.h"
#include "units/QuantityText.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString FromClause = QStringLiteral("FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
                                          "[BF_Supplier] AS S RIGHT JOIN [VSM_ProductStock] AS V "
                                          "ON S.SupplierID = V.SupplierID "
                                          ") ON PC.ProductCategoryID = V.ProductCategoryID ");

QString reportStatement()
{
    const QString rl = QString::number(modMain::RoundLengthAmount);
    return QStringLiteral("SELECT V.ProductName, V.ProductID, V.FinalMeasurementUnitName, "
                          "V.FinalMeasurementUnitID, ") +
           QStringLiteral("CAST(V.FinalCost AS DECIMAL(8,") + rl + QStringLiteral(")), ") +
           QStringLiteral("CAST(V.FinalPrice AS DECIMAL(8,") + rl + QStringLiteral(")), ") +
           QStringLiteral(
               "V.InQty, V.OutQty, V.STQty, "
               "dbo.GetFinalQty(V.StockQty, V.FinalMeasurementUnitID) AS 庫存量, "
               "dbo.FORMAT(round(round(V.StockQty,1) * round(V.FinalCost,1),1), '###,##0') AS "
               "庫存成本, "
               "dbo.FORMAT(round(round(V.StockQty,1) * round(V.FinalPrice,1),1), '###,##0') AS "
               "庫存售價, "
               "S.SupplierName, V.SupplierID, PC.ProductCategoryName, V.ProductCategoryID ") +
           FromClause;
}

const QString TotalsStatement =
    QStringLiteral("SELECT '', '', '', '', "
                   "'', "
                   "'', "
                   "SUM(V.InQty), SUM(V.OutQty), SUM(V.STQty), SUM(V.StockQty), "
                   "SUM(V.StockQty * V.FinalCost), SUM(V.StockQty * V.FinalPrice), "
                   "'', '', '', '' ") +
    FromClause;

struct Column
{
    const char *header;
    int twips;
    Qt::Alignment alignment;
};

const Column Columns[] = {
    {"產品名稱", 1500, {}},
    {"產品代碼", 1400, {}},
    {"單位名稱", 1200, Qt::AlignCenter},
    {"", 0, {}},
    {"成本", 1000, Qt::AlignRight},
    {"售價", 1000, Qt::AlignRight},
    {"入庫量", 0, Qt::AlignRight},
    {"出貨量", 0, Qt::AlignRight},
    {"盤點量", 0, Qt::AlignRight},
    {"庫存量", 1300, Qt::AlignRight},
    {"庫存成本", 1300, Qt::AlignRight},
    {"庫存售價", 1300, Qt::AlignRight},
    {"供應商", 1600, {}},
    {"", 0, {}},
    {"產品類別", 1600, {}},
    {"", 0, {}},
};
constexpr int SupplierCol = 12;
constexpr int CategoryCol = 14;

} // namespace

frmRP_StockCompany::frmRP_StockCompany(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRP_StockCompany"));
    setWindowTitle(QStringLiteral("公司庫存表"));
    createControls();
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

void frmRP_StockCompany::createControls()
{
    m_toolBar = modUI::CreateToolBar(this, QStringLiteral("tlbMain"),
                                     {{QStringLiteral("Refresh"), QStringLiteral("　查詢　"),
                                       QStringLiteral("依據篩選條件查詢此報表（快速鍵：F5）")},
                                      {QStringLiteral("Export"), QStringLiteral("匯出"),
                                       QStringLiteral("匯出目前的資料至Excel")},
                                      {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
                                      {QStringLiteral("Quit"), QStringLiteral("離開"),
                                       QStringLiteral("離開此表單（快速鍵：ESC）")}},
                                     [this](const QString &key) { toolBarClicked(key); });
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *print = modUI::ToolBarButton(m_toolBar, QStringLiteral("Print"));
    print->setVisible(false);
    print->setEnabled(false);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
    connect(m_grid, &FlexGrid::cellEntered, this, [this](int row, int) { cellEntered(row); });
    connect(m_grid, &FlexGrid::mouseUp, this, &frmRP_StockCompany::headerClicked);
    int width = 0;
    for (const Column &column : Columns)
        width += FlexGrid::twipsToPixels(column.twips);
    m_grid->setMinimumSize(width + 24, 420);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
}

void frmRP_StockCompany::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint);
        frame->move(0, 0);
    }
    Procedure proc(
        [] { return modMain::ExceptionHeader(QStringLiteral("frmRP_StockCompany.Form_Load")); });
    proc.step([&] {
        m_exportName = windowTitle();
        m_grid->clearAll();
        m_grid->setCols(16);
        m_grid->setFixedRows(2);
        m_grid->setRows(15);
        FlexInitial();
    });
}

// Headers, widths and alignment; filling the grid from a statement replaces them.
void frmRP_StockCompany::FlexInitial()
{
    for (int col = 0; col < 16; ++col) {
        const Column &column = Columns[col];
        m_grid->setTextMatrix(0, col, QString::fromUtf8(column.header));
        m_grid->setColWidth(col, column.twips);
        if (column.alignment)
            m_grid->setColAlignment(col, column.alignment | Qt::AlignVCenter);
        m_grid->setCellAlignment(0, col, Qt::AlignCenter);
        if (column.alignment)
            m_grid->setCellAlignment(1, col, column.alignment | Qt::AlignVCenter);
    }
    m_grid->setMergeCol(SupplierCol, true);
    m_grid->setMergeCol(CategoryCol, true);
}

void frmRP_StockCompany::FlexRowColor()
{
    m_grid->paintBandsOfFive();
}

void frmRP_StockCompany::subFormRefresh()
{
    const QString sql = reportStatement();
    Procedure proc([sql] {
        return modMain::ExceptionHeader(QStringLiteral("frmRP_StockCompany.subFormRefresh")) +
               modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　："), sql);
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    proc.step([&] {
        if (!modConn::OpenConnection())
            return;
        const bool wasOn = m_grid->redraw();
        m_grid->setRedraw(false);
        Recordset rs;
        rs.open(sql, modConn::SharedConnection());
        m_grid->fillFromRecordset(rs);
        m_recordCount = rs.recordCount();
        rs.close();
        modConn::CloseConnection();
        FlexRefreshSubTotal(TotalsStatement, 1);
        FlexInitial();
        FlexRowColor();
        m_grid->setRedraw(wasOn);
        cellEntered(m_grid->row());
    });
}

// Only the two stock values are shown in the totals row.
void frmRP_StockCompany::FlexRefreshSubTotal(const QString &sql, int rowIndex)
{
    Procedure proc([=] {
        return modMain::ExceptionHeader(QStringLiteral("frmRP_StockCompany.FlexRefreshSubTotal")) +
               modMain::ExceptionLine(QStringLiteral("SelectCommandText："), sql) +
               modMain::ExceptionLine(QStringLiteral("bolCattyTael："),
                                      modMain::DefaultUnitIsCatty ? QStringLiteral("True")
                                                                  : QStringLiteral("False")) +
               modMain::ExceptionLine(QStringLiteral("RowIndex："), QString::number(rowIndex));
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    proc.step([&] {
        if (sql.isEmpty() || m_grid->rows() == m_grid->fixedRows() || m_grid->rows() == 2)
            return;
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(sql, modConn::SharedConnection());
        if (!rs.eof())
            for (int field : {10, 11})
                if (field < m_grid->cols())
                    m_grid->setTextMatrix(
                        rowIndex, field,
                        QuantityText::plainNumber(QuantityText::roundHalfEven(
                            modDB::NullToDouble(rs.value(field)), modMain::RoundLengthAmount)));
        rs.close();
        modConn::CloseConnection();
    });
}

void frmRP_StockCompany::cellEntered(int row)
{
    if (row < m_grid->fixedRows() || m_grid->textMatrix(row, 1).isEmpty())
        return;
    setWindowTitle(m_exportName + QStringLiteral("：") + m_grid->textMatrix(row, 1) +
                   QStringLiteral(" - ") + m_grid->textMatrix(row, 0) + QStringLiteral("（共 ") +
                   QString::number(m_recordCount) + QStringLiteral(" 筆紀錄）"));
}

// Supplier and category stay merged, so they don't sort.
void frmRP_StockCompany::headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                       int row, int col)
{
    if (row != 0 || col == SupplierCol || col == CategoryCol)
        return;
    const QPoint at = m_grid->cellRect(row, col).center();
    modUI::GridMouseUP(this, m_grid, button, modifiers, at.x(), at.y());
    FlexRowColor();
}

void frmRP_StockCompany::subConverExcel()
{
    modVBA_Excel::ExportSettings settings;
    settings.name = m_exportName;
    settings.columnMask = 24117;
    settings.numberColumns = {4, 5, 6, 7}; // E to H
    modUI::SetWaitState(this, true);
    modVBA_Excel::subConverExcel(m_grid, settings);
    modUI::SetWaitState(this, false);
}

void frmRP_StockCompany::toolBarClicked(const QString &key)
{
    if (key == QLatin1String("Refresh"))
        subFormRefresh();
    else if (key == QLatin1String("Export"))
        subConverExcel();
    else if (key == QLatin1String("Quit")) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    }
}

bool frmRP_StockCompany::keyPreview(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        toolBarClicked(QStringLiteral("Quit"));
    else if (event->key() == Qt::Key_F5)
        subFormRefresh();
    else
        return false;
    return true;
}
