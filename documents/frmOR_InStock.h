#pragma once

#include "documents/DocumentWindow.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

// Goods received from one supplier, a line per product with its cost and quantity; a new
// receipt starts from what customers have ordered of the supplier's products.
class frmOR_InStock : public DocumentWindow
{
    Q_OBJECT

public:
    explicit frmOR_InStock(QWidget *parent = nullptr);

protected:
    QWidget *createPartyControls() override;
    void startPartyChoice() override;
    void recordLoaded() override;
    void subFormPrint() override;

    QString detailStatement(const QString &orderID) const override;
    QString totalStatement(const QString &orderID) const override;
    QString productStatement() const override;
    QString itemNoteStatement() const override;

    void fillPickedProduct(int row, const QString &code, const QString &name) override;
    void FlexFillProduct(const QString &code, int row) override;
    void lineProductReplaced(int row) override;
    void writeLine(Recordset &rs, int row, qint32 itemNo) const override;
    void storedLinesReplaced(const QString &orderID) override;

private:
    void supplierChanged();
    void supplierPicked(const QString &code);
    void loadPurchaseSuggestion(const QString &supplierID);
    QString unitCostText(const QString &productID, qint16 unit) const;

    // A stored line keeps the stock and orders it recorded when entered, unless it changed.
    struct StoredLine
    {
        QString productID;
        qint16 unit = 0;
        double qty = 0;
        QVariant stock, ordered;
    };
    bool takeStoredLine(int row, StoredLine &line) const;
    mutable QList<StoredLine> m_storedLines;

    QLineEdit *m_supplier = nullptr;
    QPushButton *m_selectSupplier = nullptr;
    QLabel *m_supplierName = nullptr;
};
