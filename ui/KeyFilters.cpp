/*
 * Filters what is typed or pasted into a box according to the box's kind. TextBoxKeyPress and
 * QtyKeyPress refuse a key by setting it to 0, using the rules in refused and the quantity's unit.
 * TypedText runs a whole string through those filters, turning the catty and tael words into the
 * separator form. FilterPastedText and FilterPastedCode apply this to pastes, RefusedCharacters
 * lists the characters that could not be typed, and RefusedKeyHint gives the matching hint.
 */
#include "ui/KeyFilters.h"

#include "base/modMain.h"
#include "data/modDB_TORVO.h"

#include <QLineEdit>

namespace modUI {
namespace {

// The key filters store here the box's length before each key, for LastKeyPressLength. The value
// is shared by every box.
int lastLength = 0;

bool isControl(int key) { return key >= 1 && key <= 31; }
bool isDigit(int key) { return key >= '0' && key <= '9'; }
bool inRange(int key, int from, int to) { return key >= from && key <= to; }

// ! to , . / : to @
bool isCodeSymbol(int key) { return inRange(key, 33, 44) || key == 46 || key == 47 || inRange(key, 58, 64); }

// Codes also refuse the space, [ \ ] ^ ` and { | } ~.
bool isIdentifierSymbol(int key)
{
    return key == 32 || isCodeSymbol(key) || inRange(key, 91, 94) || key == 96 || inRange(key, 123, 126);
}

bool isSeparator(int key)
{
    // Only the first character of UnitSeparateString counts, and an empty string allows no
    // separator.
    return !modMain::UnitSeparateString.isEmpty() && key == modMain::UnitSeparateString.at(0).unicode();
}

// Passwords are hashed whole, so they take any character a keyboard or a paste gives.
bool isCodeKind(int kind)
{
    return kind == KindCode || kind == KindLoginId || kind == KindDocumentNumber
        || kind == KindProductCode || kind == KindCustomerCode || kind == KindSupplierCode;
}

// What can't be seen or reads as another character: format and direction marks (a pasted
// U+202E shows a number reversed), spaces of other widths, full-width letters and digits.
bool unseenOrLookAlike(int key)
{
    // ASCII and characters above 0xFFFF are excluded here. Those above 0xFFFF arrive as
    // surrogates, which refused checks separately.
    if (key < 0x80 || key > 0xFFFF)
        return false;
    const QChar::Category category = QChar::category(char32_t(key));
    return category == QChar::Other_Format || category == QChar::Other_Control ||
           category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || (key >= 0xFF01 && key <= 0xFF5E);
}

bool refused(int key, int kind, bool allowSeparator)
{
    // Control keys always pass, so editing keys work in every kind.
    if (isControl(key))
        return false;
    // Codes make document numbers, which both engines must count the same way.
    if (isCodeKind(kind) && (QChar::isSurrogate(char32_t(key)) || unseenOrLookAlike(key)))
        return true;
    if (kind == KindDate)
        return !(isDigit(key) || key == '-' || key == '.' || key == '/');
    // TextBoxKeyPress upper-cases the key first, so y and n pass as well.
    if (kind == KindYesNo)
        return key != 'Y' && key != 'N';
    if (kind == KindCode || kind == KindLoginId)
        return isCodeSymbol(key);
    if (kind == KindDocumentNumber || kind == KindProductCode || kind == KindCustomerCode
        || kind == KindSupplierCode)
        return isIdentifierSymbol(key);
    if (kind >= 40 && kind <= 49) {
        if (allowSeparator && isSeparator(key))
            return false;
        // Kinds 40 to 49 take digits. The minus is refused in the three kinds named here and taken
        // in the others.
        if (key == '-')
            return kind == KindNoMinus || kind == KindSortOrder || kind == KindNoMinus45;
        return !isDigit(key);
    }
    // Any other kind takes every key.
    return false;
}

} // namespace

void SelectWholeText(QLineEdit *box)
{
    const int length = int(box->text().size());
    // The selection is anchored at the end and runs back to 0.
    box->setSelection(length, -length); // the caret stays at 0
}

void TextBoxGotFocus(QLineEdit *box, int)
{
    if (box && !box->text().isEmpty())
        SelectWholeText(box);
}

void TextBoxKeyPress(int &key, QLineEdit *box, int kind, QWidget *, bool allowSeparator)
{
    lastLength = box ? int(box->text().size()) : 0;
    if (kind == KindFree)
        return;
    // Kinds below 40, except passwords, are upper-cased before the check.
    if (kind < 40 && kind != KindPassword && key > 0 && key <= 0xFFFF)
        key = QChar(char16_t(key)).toUpper().unicode();
    if (refused(key, kind, allowSeparator))
        key = 0;
}

void QtyKeyPress(int &key, QLineEdit *box, qint16 unitID, QWidget *)
{
    lastLength = box ? int(box->text().size()) : 0;
    // Digits, the minus and control keys always pass. The point passes only for system weight
    // units other than 5, and the separator only for unit 5.
    if (isControl(key) || isDigit(key) || key == '-')
        return;
    if (key == '.' && unitID != 5 && modDB_TORVO::IsSystemWeightUnit(unitID))
        return;
    if (unitID == 5 && isSeparator(key))
        return;
    key = 0;
}

QString FilterPastedCode(const QString &text, int kind)
{
    if (!isCodeKind(kind))
        return text;
    QString accepted;
    for (QChar c : text) {
        // refused lets control characters through, so they are dropped here explicitly.
        const int key = c.toUpper().unicode();
        if (!isControl(key) && !refused(key, kind, false))
            accepted += QChar(char16_t(key));
    }
    return accepted;
}

QString RefusedCharacters(const QString &text, int kind)
{
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken whole, so a character above 0xFFFF is listed as one character.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        int key = character.at(0).unicode();
        if (kind < 40 && kind != KindPassword)
            key = character.at(0).toUpper().unicode();
        const bool typeable = key != 0 && !isControl(key) && !refused(key, kind, false);
        // Each refused character is listed once.
        if (!typeable && !found.contains(character))
            found += character;
    }
    return found;
}

bool TakesCattyText(int kind, bool allowSeparator, qint16 unitID)
{
    return unitID == 5 || (unitID <= 0 && allowSeparator && kind >= 40 && kind <= 49);
}

QString TypedText(const QString &typed, QLineEdit *box, int kind, bool allowSeparator, qint16 unitID)
{
    const bool catty = TakesCattyText(kind, allowSeparator, unitID);
    const QString separator = modMain::UnitSeparateString.left(1);
    QString accepted;
    for (QChar c : typed) {
        int key = c.unicode();
        // With the catty word turned into the separator, a typed 3, catty word, 4 and tael word
        // gives 3, separator, 4, because the tael word itself is skipped.
        if (catty && c == CattyWord && !separator.isEmpty())
            key = separator.at(0).unicode();
        if (catty && c == TaelWord) {
            // Taels with no catties before them: 4兩 is 0 catties 4 taels. A box that already
            // holds text is mended by its filter, which can change the whole text.
            const bool replacing = !box || box->selectedText() == box->text();
            // For example, 4 followed by the tael word in a box whose whole text is replaced
            // becomes "0", the separator and 4.
            if (replacing && !accepted.contains(separator) && !separator.isEmpty())
                accepted.prepend(QStringLiteral("0") + separator);
            continue;
        }
        if (unitID > 0) {
            QtyKeyPress(key, box, unitID);
            // QtyKeyPress always lets the minus through, so the box's kind decides it here.
            if (key == '-' && refused(key, kind, false)) // the box's kind may still refuse a sign
                key = 0;
        } else {
            TextBoxKeyPress(key, box, kind, nullptr, allowSeparator);
        }
        if (key != 0)
            accepted += QChar(char16_t(key));
    }
    return accepted;
}

QString RefusedKeyHint(int kind, bool allowSeparator, qint16 unitID)
{
    const QString separator = modMain::UnitSeparateString.left(1);
    // The hints follow the same order of checks that picks the filters: catty text, unit, date,
    // then kinds 40 to 49. Other kinds get no hint.
    if (TakesCattyText(kind, allowSeparator, unitID))
        return QStringLiteral("台斤數量請輸入「斤") + separator + QStringLiteral("兩」，例如 3") +
               separator + QStringLiteral("4 或 3斤4兩（3 斤 4 兩）");
    if (unitID > 0)
        return modDB_TORVO::IsSystemWeightUnit(unitID)
                   ? QStringLiteral("此單位的數量請輸入數字，可有小數點")
                   : QStringLiteral("此單位的數量請輸入整數");
    if (kind == KindDate)
        return QStringLiteral("日期請輸入「年/月/日」，例如 2026/12/31");
    if (kind >= 40 && kind <= 49)
        return QStringLiteral("此欄請輸入整數");
    return {};
}

QString FilterPastedText(const QString &text, int kind, bool allowSeparator, qint16 unitID)
{
    if (isCodeKind(kind))
        return FilterPastedCode(text, kind);
    // Pastes into free-text boxes pass unchanged.
    if (unitID <= 0 && !(kind >= 40 && kind <= 49))
        return text;
    const int lengthBefore = lastLength;
    QString accepted = TypedText(text, nullptr, kind, allowSeparator, unitID);
    // The key filters let control characters through, so pasted tabs and line breaks are removed
    // here.
    accepted.removeIf([](QChar c) { return isControl(c.unicode()); });
    // The paste ran through the key filters, which overwrite lastLength, so the length from the
    // last real key is put back.
    lastLength = lengthBefore;
    return accepted;
}

int LastKeyPressLength() { return lastLength; }

} // namespace modUI
