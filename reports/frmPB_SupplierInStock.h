#pragma once

#include "reports/BillingWindow.h"

// What the company owes a supplier for a billing period: its stock-ins valued at cost.
class frmPB_SupplierInStock : public BillingWindow
{
    Q_OBJECT

public:
    explicit frmPB_SupplierInStock(QWidget *parent = nullptr);
};
