#pragma once

#include "reports/BillingWindow.h"

// What a customer owes for a billing period: its deliveries valued at their prices.
class frmPB_CustomerOutOrder : public BillingWindow
{
    Q_OBJECT

public:
    explicit frmPB_CustomerOutOrder(QWidget *parent = nullptr);
};
