/*
 * Declares the customer quotation window, whose DocumentWindow overrides cover the customer and
 * validity rows, the line SQL, filling a product's unit, the rule for saving a row and writing its
 * price. lineChecked returns lineQualifies, so the rows counted as checked are exactly the rows
 * that would be saved.
 */
#pragma once

#include "documents/DocumentWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The unit prices offered to one customer, a line per product.
class frmOR_CustomerQuote : public DocumentWindow
{
    Q_OBJECT

public:
    explicit frmOR_CustomerQuote(QWidget *parent = nullptr);

protected:
    QWidget *createPartyControls() override;
    void startPartyChoice() override;
    void subFormPrint() override;

    QString detailStatement(const QString &orderID) const override;
    QString productStatement() const override;

    void fillPickedProduct(int row, const QString &code, const QString &name) override;
    void FlexFillProduct(const QString &code, int row) override;
    bool lineQualifies(int row) const override;
    bool lineChecked(int row) const override { return lineQualifies(row); }
    void writeLine(Recordset &rs, int row, qint32 itemNo) const override;

private:
    QWidget *createValidityRow();
    void pickCustomer();

    QLineEdit *m_customer = nullptr;
    QPushButton *m_selectCustomer = nullptr;
    QLabel *m_customerName = nullptr;
};
