#pragma once

class QLineEdit;
class QString;

namespace modUI {

// The calendar with no preset; a picked date is written as "yyyy/mm/dd".
// The calendar opens on the preset's day when it is one, else on today.
bool PickDateText(QString &text, const QString &preset = QString());
// The partner pickers over every supplier or customer; the chosen code is written.
bool PickSupplierID(QString &text);
bool PickCustomerID(QString &text);
// The record picker over a statement; the chosen row's first two columns are written.
bool PickRecord(const QString &sql, QString &value, QString &name);
// The item picker over a statement, single choice; the chosen value and name are written.
bool PickItem(const QString &sql, QString &value, QString &name);
// The item picker as its ShowSelect runs it: a single row is taken without the picker being
// shown, no row shows nothing; records tells how many rows were offered.
bool PickOffered(const QString &sql, const QString &caption, QString &value, qint32 &records);
// True when a supplier code box (kind 32) holds a code that doesn't exist; tells the user.
bool ValidateTextBox(QLineEdit *box, int kind);

} // namespace modUI
