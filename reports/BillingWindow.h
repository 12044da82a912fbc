#pragma once

#include "reports/modVBA_Excel.h"

#include <QWidget>

class FlexGrid;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

// What a partner's documents of a billing period come to: per document or per item, with a
// grand total. A member names the partner, its documents and its export.
class BillingWindow : public QWidget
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
        int keyKind = 0;
        QString partyTable; // with its alias, e.g. "[BF_Customer] AS C"
        QString partyColumn;
        QString partyAlias;
        QString headTable;
        QString detailTable;
        QString amountColumn; // Price or Cost
        bool blueCode = false;
        bool checkCodeOnLeaving = false;
        bool lookUpUnit = false;
    };

    int recordCount() const { return m_recordCount; }

protected:
    BillingWindow(Definition definition, QWidget *parent = nullptr);
    void showEvent(QShowEvent *event) override;

    // The export's settings for the mode shown.
    virtual modVBA_Excel::ExportSettings exportSettings(bool detail) const = 0;

    QString exportName() const { return m_exportName; }
    QString partyCode() const { return m_party; }
    QString partyName() const;
    QString paymentTypeName() const;
    QString periodText() const;

private:
    void createControls();
    QWidget *createPartyRow();
    QWidget *createPeriodRow();
    void partyChanged();
    void fillStart(const QString &baseDate);
    void fillEnd();
    QString mainStatement(bool detail) const;
    QString totalsStatement(bool detail) const;
    QString fromAndWhere() const;
    void subFormRefresh();
    void FlexRefreshSubTotal(const QString &sql, int rowIndex);
    void FlexInitial(bool detail);
    void convertCattyTael();
    void cellEntered(int row);
    void headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void subConverExcel();
    void toolBarClicked(const QString &key);
    bool keyPreview(QKeyEvent *event);

    Definition m_definition;
    QToolBar *m_toolBar = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_payment = nullptr;
    QLineEdit *m_date1 = nullptr;
    QLineEdit *m_date2 = nullptr;
    QRadioButton *m_total = nullptr;
    QRadioButton *m_detail = nullptr;
    FlexGrid *m_grid = nullptr;
    QString m_exportName;
    QString m_party;
    bool m_partyCatty = false;
    qint16 m_paymentType = 0;
    int m_recordCount = 0;
    bool m_loaded = false;
};
