#pragma once

#include <QChar>
#include <QString>

class QLineEdit;
class QWidget;

// Typing rules of the text boxes by key kind. A key is a character code, changed in place;
// 0 refuses it (the box does not change).
namespace modUI {

enum KeyKind : int {
    KindFree = -1, // a box without typing rules: only its focus moves
    KindDate = 2,
    KindYesNo = 4,
    KindName = 10,
    KindCode = 13,
    KindLoginId = 16,
    KindPassword = 17, // any character but the control keys, in its own case
    KindDocumentNumber = 21,
    KindProductCode = 30,
    KindCustomerCode = 31,
    KindSupplierCode = 32,
    KindQuantity = 40,
    KindNoMinus = 41,
    KindSortOrder = 44,
    KindNoMinus45 = 45,
    KindPrice = 46,
};

void TextBoxGotFocus(QLineEdit *box, int kind);
// The whole text selected with the caret at 0, so Right first clears the selection.
void SelectWholeText(QLineEdit *box);
void TextBoxKeyPress(int &key, QLineEdit *box, int kind, QWidget *next = nullptr,
                     bool allowSeparator = false);
// Quantities by unit: a point for weighing units other than the catty, the separator for it.
void QtyKeyPress(int &key, QLineEdit *box, qint16 unitID, QWidget *next = nullptr);
// A pasted text as the box's kind would have let it be typed: codes in capitals, without the
// characters the kind refuses. Other kinds keep the text as it is.
QString FilterPastedCode(const QString &text, int kind);
// The characters of a text a box of the kind would never have let in, each once, in order:
// what such a box can't be used to type.
QString RefusedCharacters(const QString &text, int kind);
// A text as its characters would have been let in, one key at a time, by a box of the kind (or
// of a quantity unit, when one is given).
QString TypedText(const QString &typed, QLineEdit *box, int kind, bool allowSeparator, qint16 unitID);
// Catty boxes take 斤 as the catty/tael separator and 兩 as the end of the taels.
inline constexpr QChar CattyWord = QChar(0x65A4);
inline constexpr QChar TaelWord = QChar(0x5169);
bool TakesCattyText(int kind, bool allowSeparator, qint16 unitID);
// What a box takes, said when it refuses a key; empty where a beep says enough.
QString RefusedKeyHint(int kind, bool allowSeparator, qint16 unitID);
// A pasted text as the box would have let it be typed: codes as above, numbers and quantities
// without the characters their keys refuse; names and free text as they are.
QString FilterPastedText(const QString &text, int kind, bool allowSeparator, qint16 unitID);
// The box's text length before the last key press in any box.
int LastKeyPressLength();

} // namespace modUI
