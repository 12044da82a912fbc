/*
 * Declares the customer order window, a DocumentWindow whose overrides supply the customer row,
 * the line SQL, line filling, the rule for saving a row and how a head and a line are written. The
 * pointers below are set in createPartyControls and stay null until build() runs it.
 */
#pragma once

#include "documents/DocumentWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What a customer has ordered, a line per product with its unit and quantity; open until a
// delivery takes it over.
class frmOR_CustomerOrder : public DocumentWindow
{
    Q_OBJECT

public:
    explicit frmOR_CustomerOrder(QWidget *parent = nullptr);

protected:
    QWidget *createPartyControls() override;
    void clearParty() override;
    void startPartyChoice() override;
    void readHead(const Recordset &head) override;
    void memberButton(const QString &key) override;
    void subFormPrint() override;

    QString detailStatement(const QString &orderID) const override;
    QString productStatement() const override;

    void fillPickedProduct(int row, const QString &code, const QString &name) override;
    void FlexFillProduct(const QString &code, int row) override;
    bool lineQualifies(int row) const override;
    void writeNewHead(Recordset &rs) const override;
    void writeLine(Recordset &rs, int row, qint32 itemNo) const override;

private:
    void fillUnit(int row, const QString &code);

    QLineEdit *m_customer = nullptr;
    QPushButton *m_selectCustomer = nullptr;
    QLabel *m_customerName = nullptr;
    // Shows the head's OutOrderID; readHead fills it, and clearParty and startPartyChoice empty
    // it.
    QLabel *m_outOrder = nullptr;
};
