#pragma once

#include "documents/DocumentWindow.h"

// A stock count: every active product with its stock, and per line either the adjustment or
// the stock after it, the window working out the other.
class frmOR_StockTaking : public DocumentWindow
{
    Q_OBJECT

public:
    explicit frmOR_StockTaking(QWidget *parent = nullptr);

protected:
    QWidget *createPartyControls() override { return nullptr; }
    QString partyText() const override;
    void startPartyChoice() override;
    void recordLoaded() override;

    QString detailStatement(const QString &orderID) const override;
    QString productStatement() const override { return {}; }

    bool lineKey(QKeyEvent *event) override;
    void gridEnter() override;
    void editorEntered(QLineEdit *editor) override;
    void fillPickedProduct(int, const QString &, const QString &) override {}
    void FlexFillProduct(const QString &, int) override {}
    bool FormSaveCheck() override { return checkOrderDate(); }
    bool lineQualifies(int row) const override;
    void writeLine(Recordset &rs, int row, qint32 itemNo) const override;

private:
    void recompute(int row, int column);
    // recompute() of a line whose product is known.
    void recalculate(int row, int column);

    QLineEdit *m_adjustment = nullptr;
    QLineEdit *m_after = nullptr;
    QLineEdit *m_itemNote = nullptr;
};
