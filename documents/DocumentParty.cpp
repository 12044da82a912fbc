// The head's party row: the supplier or customer box, its picker button and name, and the
// number preview that follows the party.
#include "documents/DocumentWindow.h"

#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "ui/Panels.h"
#include "ui/PagedListModel.h"
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

// A panel of the head for a member's party row.
QLabel *DocumentWindow::partyPanel(const QString &objectName, const QString &text)
{
    return addPanel(objectName, text);
}

// Names follow the party: txtSupplierID, cmdSelectSupplier and sspSupplierName for "Supplier".
DocumentWindow::PartyRow DocumentWindow::createPartyRow(const QString &caption, const char *party,
                                                        int maxLength, int kind)
{
    // Builds the caption, code box, pick button and name panel in one row. The row is also kept in
    // m_partyRow, so the window holds a single party row and the last one created wins.
    PartyRow p;
    p.row = new QWidget;
    p.line = new QHBoxLayout(p.row);
    p.line->setContentsMargins(0, 0, 0, 0);
    p.line->addWidget(partyPanel(QStringLiteral("SSPanel2"), caption));
    p.code = modUI::CreateEntryBox(p.row, QStringLiteral("txt%1ID").arg(QLatin1String(party)),
                                   maxLength, kind);
    modUI::SetTextColor(p.code, Qt::blue);
    modUI::SetTextBoxLinks(p.code, {nullptr, nullptr, nullptr, m_grid});
    // When editing of the box finishes, its code is trimmed and upper-cased; for example " ab12 "
    // becomes "AB12".
    connect(p.code, &QLineEdit::editingFinished, this,
            [code = p.code] { code->setText(code->text().trimmed().toUpper()); });
    p.pick =
        modUI::CreatePickButton(p.row, QStringLiteral("cmdSelect%1").arg(QLatin1String(party)));
    p.name = modUI::CreateValuePanel(p.row, 0);
    p.name->setObjectName(QStringLiteral("ssp%1Name").arg(QLatin1String(party)));
    p.name->setMinimumWidth(160);
    // Only the exact party "Customer" selects the customer label and existence check; any other
    // party uses the supplier ones.
    const bool customer = qstrcmp(party, "Customer") == 0;
    m_partyCodeLabel = customer ? QStringLiteral("客戶代碼") : QStringLiteral("廠商代碼");
    m_partyExists = customer ? &modDB_TORVO::IsCustomerID : &modDB_TORVO::IsSupplierID;
    for (QWidget *control : {static_cast<QWidget *>(p.code), static_cast<QWidget *>(p.pick),
                             static_cast<QWidget *>(p.name)})
        p.line->addWidget(control);
    m_partyRow = p;
    return p;
}

// mustExist decides how customerChanged judges a code: it is either looked up as a customer, or
// only checked for the fixed length.
DocumentWindow::PartyRow DocumentWindow::createCustomerRow(bool mustExist)
{
    m_customerMustExist = mustExist;
    const PartyRow p = createPartyRow(QStringLiteral("客戶名稱"), "Customer",
                                      modMain::FixedLengthCustomerID, modUI::KindCustomerCode);
    // This is connected to textChanged rather than editingFinished, so the name and the number
    // preview follow every keystroke.
    connect(p.code, &QLineEdit::textChanged, this, [this] { customerChanged(); });
    return p;
}

// The name is looked up on each change. With mustExist false, a code of exactly
// FixedLengthCustomerID characters counts as valid even when no such customer is stored.
void DocumentWindow::customerChanged()
{
    const QString code = m_partyRow.code->text().trimmed().toUpper();
    m_partyRow.name->setText(modDB_TORVO::GetCustomerName(code));
    previewNumber(code, m_customerMustExist ? modDB_TORVO::IsCustomerID(code)
                                            : code.size() == modMain::FixedLengthCustomerID);
}

// Empty when no party row was created, so callers can loop over the result without checking for
// the row first.
QList<QWidget *> DocumentWindow::partyControls() const
{
    if (!m_partyRow.code)
        return {};
    return {m_partyRow.code, m_partyRow.pick};
}

QString DocumentWindow::partyName() const
{
    // These accessors return an empty string, or do nothing, when the window has no party row.
    return m_partyRow.name ? m_partyRow.name->text() : QString();
}

void DocumentWindow::setPartyText(const QString &code)
{
    if (m_partyRow.code)
        m_partyRow.code->setText(code);
}

QString DocumentWindow::partyText() const
{
    return m_partyRow.code ? m_partyRow.code->text() : QString();
}

void DocumentWindow::clearParty()
{
    if (m_partyRow.code)
        m_partyRow.code->clear();
}

// Only in add mode: shows the number a new document would get for this party, or clears it when
// the code is not valid. strPartyID changes only for a valid code.
void DocumentWindow::previewNumber(const QString &code, bool valid)
{
    if (!bolAddNew)
        return;
    if (!valid) {
        m_orderIdPanel->clear();
        return;
    }
    strPartyID = code;
    // This is only a preview. FormSave asks for a new number again inside its transaction, so the
    // stored number can differ from the one shown here.
    m_orderIdPanel->setText(modDB_TORVO::GetNewOrderID(m_definition.documentType, code));
}
