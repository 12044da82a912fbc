#pragma once

#include "documents/DocumentWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Goods delivered to one customer with their selling prices, usually copied from one of the
// customer's open orders, which the delivery then takes over until it is nullified.
class frmOR_OutOrder : public DocumentWindow
{
    Q_OBJECT

public:
    explicit frmOR_OutOrder(QWidget *parent = nullptr);

protected:
    QWidget *createPartyControls() override;
    QList<QWidget *> partyControls() const override;
    void clearParty() override;
    void startPartyChoice() override;
    void readHead(const Recordset &head) override;
    void subFormPrint() override;

    QString detailStatement(const QString &orderID) const override;
    QString totalStatement(const QString &orderID) const override;
    QString productStatement() const override;
    QString itemNoteStatement() const override;

    void fillPickedProduct(int row, const QString &code, const QString &name) override;
    void FlexFillProduct(const QString &code, int row) override;
    void lineProductReplaced(int row) override;
    bool lineChecked(int row) const override;
    void writeNewHead(Recordset &rs) const override;
    QString headSaved() override;
    bool FormSaveCheck() override;
    void writeLine(Recordset &rs, int row, qint32 itemNo) const override;
    void nullifiedAlso(const QString &orderID) override;

private:
    QWidget *createOrderBox(QWidget *row);
    void pickCustomer();
    void pickOpenOrder();
    void copyOrderLines(const QString &customerOrderID);
    bool orderBoxRefuses();
    bool checkOrderBox();
    void customerReplaced();
    void fillLine(int row, const QString &code);
    std::optional<double> deliveredQty(int row) const;
    QString orderLinesStamp(const QString &customerOrderID) const;

    QLineEdit *m_customer = nullptr;
    QPushButton *m_selectCustomer = nullptr;
    QLabel *m_customerName = nullptr;
    QLineEdit *m_order = nullptr;
    QPushButton *m_selectOrder = nullptr;
    QString m_copiedOrder; // the customer order the lines were copied from
    QString m_copiedStamp; // its lines as they were when copied
};
