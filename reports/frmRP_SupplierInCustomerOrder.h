#pragma once

#include "reports/ReportWindow.h"

// What to order from one supplier: per product on order, the stock, the total ordered and
// how much each customer ordered.
class frmRP_SupplierInCustomerOrder : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmRP_SupplierInCustomerOrder(QWidget *parent = nullptr);

protected:
    void formLoad() override;
    void subFormRefresh() override;
    modVBA_Excel::ExportSettings exportSettings() const override;
    void cellEntered(int row) override;

private:
    QString customerBreakdown(const QString &supplierID, const QString &productID) const;

    QLineEdit *m_supplier = nullptr;
    QLabel *m_supplierName = nullptr;
    int m_currentRow = -1;
};
