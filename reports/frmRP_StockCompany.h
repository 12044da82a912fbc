#pragma once

#include "reports/ReportWindow.h"

// Every product's stock in its final unit, valued at cost and at price, with the two totals.
class frmRP_StockCompany : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmRP_StockCompany(QWidget *parent = nullptr);

protected:
    void formLoad() override;
    void subFormRefresh() override;
    modVBA_Excel::ExportSettings exportSettings() const override;
    bool sortable(int col) const override;
    void cellEntered(int row) override;

private:
};
