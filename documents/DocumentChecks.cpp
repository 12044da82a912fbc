// The checks a document passes before it is saved: its party, its date and each line.
#include "documents/DocumentWindow.h"

#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/modDB_TORVO.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QLineEdit>

namespace {

// A blank line between a message's heading and what it asks for, as the line break the message
// boxes use written twice.
const QString TwoLines = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);

// True only when the trimmed text reads as a number through the same parser the quantities use.
bool isNumeric(const QString &text)
{
    return QuantityText::parseNumber(text.trimmed()).has_value();
}

} // namespace

void DocumentWindow::showCheckMessage(const QString &message)
{
    modUI::MsgBox(message, modUI::Exclamation, QStringLiteral("儲存檢查"));
}

// A document stored without its party would count in no one's stock or bill.
bool DocumentWindow::checkParty()
{
    // A window with no party code box, or with no way to look a party up, passes this check.
    if (!m_partyRow.code || !m_partyExists)
        return true;
    // The code is upper-cased before the lookup, so a code typed in lower case is found as its
    // upper-case form.
    const QString code = m_partyRow.code->text().trimmed().toUpper();
    if (m_partyExists(code))
        return true;
    showCheckMessage(QStringLiteral("「") + m_partyCodeLabel + QStringLiteral("：") + code +
                     QStringLiteral("」不正確") + TwoLines + QStringLiteral("請重新輸入"));
    modUI::SetFocusTextBox(m_partyRow.code, true);
    return false;
}

bool DocumentWindow::checkOrderDate()
{
    const QString date = m_orderDate->text().trimmed();
    // An empty date and a date in none of the forms DateFromText reads both fail, each with its
    // own message.
    if (!date.isEmpty() && modSystem_TORVO::DateFromText(date).isValid())
        return true;
    // A date that reads as no day would be stored as text the lists and periods can't read.
    showCheckMessage(date.isEmpty()
                         ? QStringLiteral("「單據日期」尚未輸入") + TwoLines +
                               QStringLiteral("請重新輸入")
                         : QStringLiteral("「單據日期：") + date + QStringLiteral("」不正確") +
                               TwoLines + QStringLiteral("請重新輸入"));
    modUI::SetFocusTextBox(m_orderDate);
    return false;
}

// The first fault of the row as message text, or empty text when the row passes; the unit code is
// checked first, then the amount, then the quantity.
QString DocumentWindow::lineCheckMessage(int row) const
{
    const LineColumns &c = m_definition.lines;
    const QString unitText = m_grid->textMatrix(row, c.unitId);
    if (!isNumeric(unitText))
        return QStringLiteral("「計量單位代碼：") + unitText + QStringLiteral("」並非數值");
    // A window without an amount column has a negative index here and skips the amount; with
    // grouped amounts, "1,250" passes as 1250.
    if (c.amount >= 0 && !amountOf(m_grid->textMatrix(row, c.amount)))
        return QStringLiteral("「") + m_definition.amountLabel + QStringLiteral("：") +
               m_grid->textMatrix(row, c.amount) + QStringLiteral("」並非數值");
    // Without a quantity column, a line passes once its unit code and amount do.
    if (c.quantity < 0)
        return {};
    const QString qty = m_grid->textMatrix(row, c.quantity);
    const QString label = m_definition.quantityLabel;
    if (qty.isEmpty())
        return label + QStringLiteral("並未輸入");
    const QString belowZero =
        QStringLiteral("「") + label + QStringLiteral("：") + qty + QStringLiteral("」不得小於零");
    const qint16 unit = qint16(unitText.trimmed().toDouble());
    if (unit != modSystem_TORVO::CattyUnitID) {
        const std::optional<double> number = QuantityText::parseNumber(qty.trimmed());
        if (!number)
            return QStringLiteral("「") + label + QStringLiteral("：") + qty +
                   QStringLiteral("」並非數值");
        // Zero fails here as well as negatives, but only in windows that set
        // quantityMustBePositive.
        if (*number <= 0 && m_definition.quantityMustBePositive)
            return belowZero;
        return {};
    }
    // A line in the catty unit holds its quantity as catty-and-tael text, so it is read through
    // the conversion to catties instead of as a plain number.
    const std::optional<double> catty = modSystem_TORVO::ConvertCattyTaelToCatty(qty);
    if (!catty)
        return QStringLiteral("「") + label + QStringLiteral("： ") + qty +
               QStringLiteral(" 」輸入不正確");
    if (*catty <= 0 && m_definition.quantityMustBePositive)
        return belowZero;
    return {};
}

// Rows whose code is no known product, blank rows among them, are passed over without a message;
// the first checked row that fails stops the check and names its product, and at least one passing
// row is needed.
bool DocumentWindow::checkLines()
{
    bool anyValid = false;
    for (int row = m_definition.fixedRows; row < m_grid->rows(); ++row) {
        if (!lineChecked(row))
            continue;
        const QString failure = lineCheckMessage(row);
        if (!failure.isEmpty()) {
            showCheckMessage(QStringLiteral("單據明細不正確") + TwoLines +
                             QStringLiteral("產品名稱：") +
                             m_grid->textMatrix(row, m_definition.lines.name) +
                             QLatin1String(modMain::CRLF) + failure);
            return false;
        }
        anyValid = true;
    }
    if (anyValid)
        return true;
    showCheckMessage(QStringLiteral("單據明細不正確") + TwoLines +
                     QStringLiteral("不存在任何有效的明細資料"));
    return false;
}

// The && stops at the first failing check, so only that check's message shows and the focus goes
// to its box.
bool DocumentWindow::FormSaveCheck()
{
    return checkParty() && checkOrderDate() && checkLines();
}

// Only the product code decides whether a row is checked; no warning is shown for an unknown code.
bool DocumentWindow::lineChecked(int row) const
{
    return modDB_TORVO::IsProductID(m_grid->textMatrix(row, m_definition.lines.code), false);
}

// Unlike lineChecked, a row here also needs a quantity text whenever the window has a quantity
// column.
bool DocumentWindow::lineQualifies(int row) const
{
    const LineColumns &c = m_definition.lines;
    return modDB_TORVO::IsProductID(m_grid->textMatrix(row, c.code), false) &&
           (c.quantity < 0 || !m_grid->textMatrix(row, c.quantity).isEmpty());
}
