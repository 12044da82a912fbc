#pragma once

#include "reports/ReportWindow.h"

class DocumentSums;
class QLabel;
class QLineEdit;
class QRadioButton;

// What a partner's documents of a billing period come to: per document or per item, with a
// grand total. A member names the partner, its documents and its export.
class BillingWindow : public ReportWindow
{
    Q_OBJECT

public:
    struct Definition
    {
        QString objectName;
        QString caption;
        qint16 partyType = 0;   // 1 supplier, 2 customer
        const char *party = ""; // "Supplier" names txtSupplierID, sspSupplierName, …
        QString partyLabel;
        QString nameCaption; // heads the party's name among the export's caption lines
        int keyKind = 0;
        QString partyTable; // with its alias, e.g. "[BF_Customer] AS C"
        QString partyColumn;
        QString partyAlias;
        QString headTable;
        QString detailTable;
        QString amountColumn; // Price or Cost
        const char *amountHeader = "";
        const char *quantityHeader = "";
        bool blueCode = false;
        bool checkCodeOnLeaving = false;
    };

protected:
    BillingWindow(Definition definition, QWidget *parent = nullptr);

    modVBA_Excel::ExportSettings exportSettings() const override;
    void formLoad() override;
    void subFormRefresh() override;
    void cellEntered(int row) override;

private:
    QWidget *createFilters();
    QWidget *createPartyRow();
    QWidget *createPeriodRow();
    void partyChanged();
    void fillStart(const QString &baseDate);
    void fillEnd();
    bool periodIsValid();
    QString periodCaption() const;
    QString lineAmount() const;
    QString mainStatement(bool detail) const;
    void writeTotals(DocumentSums &documents, bool detail);
    static QString activeDocuments();
    static QString period(const QString &condition);
    bool manyDocuments() const;
    QString fromAndWhere() const;
    void FlexInitial(bool detail);
    void arrangeRows(bool detail);
    void convertCattyTael();

    Definition m_definition;
    QLineEdit *m_code = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_payment = nullptr;
    QLineEdit *m_date1 = nullptr;
    QLineEdit *m_date2 = nullptr;
    QRadioButton *m_total = nullptr;
    QRadioButton *m_detail = nullptr;
    QString m_party;
    qint16 m_paymentType = 0;
};
