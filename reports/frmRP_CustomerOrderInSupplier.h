#pragma once

#include "reports/ReportWindow.h"

class QRadioButton;

// The lines of customer orders with the supplier of each product and the quantity in the
// supplier's unit, for one supplier or all.
class frmRP_CustomerOrderInSupplier : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmRP_CustomerOrderInSupplier(QWidget *parent = nullptr);

protected:
    void formLoad() override;
    void subFormRefresh() override;
    modVBA_Excel::ExportSettings exportSettings() const override;
    void cellEntered(int) override {}

private:
    QWidget *createFilters();

    QLineEdit *m_supplier = nullptr;
    QLabel *m_supplierName = nullptr;
    QRadioButton *m_byOrder = nullptr;
};
