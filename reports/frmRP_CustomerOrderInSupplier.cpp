/*
 * Lists customer order lines with each product's supplier and its quantity in the supplier's final
 * unit, read from one view. The constructor sizes the twelve Layout columns and builds the
 * supplier filter and sort choice. subFormRefresh turns those controls into a statement, fills the
 * grid and puts the record count in the title. exportSettings adds the supplier's name under the
 * sheet title. An empty supplier code leaves the statement without a WHERE, so every supplier's
 * lines show.
 */
#include "reports/frmRP_CustomerOrderInSupplier.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "ui/FlexGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One entry per selected column, in the order of the SELECT in subFormRefresh; fillGrid takes its
// column count from this list.
const QList<ReportWindow::ReportColumn> Layout = {
    {"單據代碼", 1800, Qt::AlignLeft, true}, {"單據日期", 1300, {}, true},
    {"客戶代碼", 1100, Qt::AlignLeft, true}, {"客戶名稱", 1300, {}, true},
    {"產品代碼", 1100, Qt::AlignCenter},     {"產品名稱", 1200},
    {"訂購單位", 1100, Qt::AlignCenter},     {"訂購量", 1100, Qt::AlignRight},
    {"廠商代碼", 1100, Qt::AlignLeft, true}, {"廠商名稱", 1300, {}, true},
    {"供應單位", 1100, Qt::AlignCenter},     {"供應量", 1100, Qt::AlignRight},
};

} // namespace

frmRP_CustomerOrderInSupplier::frmRP_CustomerOrderInSupplier(QWidget *parent)
    : ReportWindow(QStringLiteral("frmRP_CustomerOrderInSupplier"),
                   QStringLiteral("客戶訂購產品單據明細表"), parent)
{
    fitColumns(Layout, FlexGrid::twipsToPixels(10176) - 200);
    build(createFilters());
}

QWidget *frmRP_CustomerOrderInSupplier::createFilters()
{
    auto *filters = new QWidget(this);
    auto *line = new QHBoxLayout(filters);
    line->setContentsMargins(0, 0, 0, 0);
    // The supplier box and its name label land in the members that subFormRefresh and
    // exportSettings read.
    line->addWidget(createSupplierFilter(m_supplier, m_supplierName));
    auto *sort = new QGroupBox(QStringLiteral("排序方式"), filters);
    auto *options = new QHBoxLayout(sort);
    m_byOrder = new QRadioButton(QStringLiteral("單據代碼(&O)"), sort);
    m_byOrder->setObjectName(QStringLiteral("ssoSortByOrderID"));
    // Sorting by order is the default; the other button needs no member, since subFormRefresh only
    // asks whether m_byOrder is checked.
    m_byOrder->setChecked(true);
    auto *byProduct = new QRadioButton(QStringLiteral("產品代碼(&P)"), sort);
    byProduct->setObjectName(QStringLiteral("ssoSortByProductID"));
    options->addWidget(m_byOrder);
    options->addWidget(byProduct);
    line->addWidget(sort);
    line->addStretch();
    return filters;
}

void frmRP_CustomerOrderInSupplier::formLoad()
{
    grid()->setMergeWithin(0); // only the lines of one order merge
    loadLayout(Layout, 1, 2);
}

void frmRP_CustomerOrderInSupplier::subFormRefresh()
{
    // Trimmed and upper-cased, so " s01 " filters as "S01".
    const QString supplierID = m_supplier->text().trimmed().toUpper();
    QString sql = QStringLiteral("SELECT OrderID, dbo.FORMAT(OrderDate, '") + modMain::DateFormat +
                  QStringLiteral("'), CustomerID, CustomerName, ProductID, ProductName, "
                                 "MeasurementUnitName, dbo.GetFinalQty(Qty, MeasurementUnitID), "
                                 "SupplierID, SupplierName, FinalMeasurementUnitName, "
                                 "dbo.GetFinalQty(FinalQty, FinalMeasurementUnitID) "
                                 "FROM [V_CustomerOrderInSuppier] ");
    if (!supplierID.isEmpty())
        sql += QStringLiteral("WHERE (SupplierID = '") + modDB::SqlText(supplierID) +
               QStringLiteral("') ");
    // Both orders carry a second key, so lines sharing an order or a product come in a fixed
    // sequence.
    sql += m_byOrder->isChecked() ? QStringLiteral("ORDER BY OrderID, ProductID ")
                                  : QStringLiteral("ORDER BY ProductID, OrderID ");
    Procedure proc = queryProcedure("subFormRefresh", sql);
    proc.step([&] {
        FlexGrid *flex = grid();
        // Redraw stays off while the grid is filled, laid out and banded, so it repaints once at
        // the end.
        flex->setRedraw(false);
        fillGrid(sql, int(Layout.size()), 1);
        writeLayout(Layout);
        flex->paintBandsOfFive();
        flex->setRedraw(true);
        setWindowTitle(exportName() + QStringLiteral("：") + QStringLiteral(" - ") +
                       QStringLiteral("（共 ") + QString::number(m_recordCount) +
                       QStringLiteral(" 筆紀錄）"));
    });
}

modVBA_Excel::ExportSettings frmRP_CustomerOrderInSupplier::exportSettings() const
{
    modVBA_Excel::ExportSettings settings;
    settings.name = exportName();
    settings.captionLines = {QString(), QStringLiteral("廠商名稱：") + m_supplierName->text()};
    // The mask is 0, so all twelve grid columns go out and sheet columns match grid columns; 7 and
    // 11 are the ordered and supplied quantities.
    settings.textColumns = {0, 2, 3, 4, 5, 6, 8, 9, 10}; // codes and names
    settings.numberColumns = {7, 11};                    // the quantities
    return settings;
}
