/*
 * Opens the program's modal pickers (the calendar, the supplier and customer lists, and the record
 * and item lists) and writes what the user chose into the caller's strings. Each returns true only
 * when something was chosen; otherwise the strings are left as they were. Each picker is a stack
 * object parented to the active window, so it lives only as long as the call. The row pickers run
 * through runOverActiveWindow, which skips the picker when the database is out of reach and
 * afterwards activates again the window that was active before.
 */
#include "ui/Pickers.h"

#include "base/modMain.h"
#include "data/modConn.h"
#include "data/modDB_TORVO.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "base/MsgBox.h"
#include "ui/frmAP_ModCalendar.h"
#include "ui/frmAP_ModSelectItem.h"
#include "ui/frmAP_ModSelectRecord.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <functional>

namespace modUI {
namespace {

// Runs a picker modally over the active window and hands the activation back to that window,
// so the control that opened the picker can take the focus again.
void runOverActiveWindow(const std::function<void()> &run)
{
    // The owner is taken before run(), because while a modal picker runs, the picker itself is the
    // active window.
    QWidget *owner = QApplication::activeWindow();
    run();
    if (owner)
        QApplication::setActiveWindow(owner);
}

// A picker of rows needs the database: out of reach, that is said once and no empty picker
// opens over the settings window that comes with the message.
void runOverActiveWindow(QDialog &picker)
{
    // Out of reach, exec never runs, and the caller goes on to read the selection of a picker that
    // was never shown.
    if (!modConn::DatabaseReachable())
        return;
    runOverActiveWindow([&picker] { picker.exec(); });
}

bool pickPartner(QString &text, qint16 kind, const QString &caption)
{
    frmAP_ModSelectItem picker(QApplication::activeWindow());
    picker.setWindowTitle(caption);
    picker.setSelectCommandText(modDB_TORVO::GetPartnerPickSQL(kind, QString()));
    picker.setMultiSelect(false);
    runOverActiveWindow(picker);
    // The picker is single-choice, so the first selected value is the one choice.
    if (picker.SelectedCount() == 0)
        return false;
    text = picker.SelectedValue().first();
    return true;
}

} // namespace

bool PickDateText(QString &text, const QString &preset)
{
    frmAP_ModCalendar calendar(QApplication::activeWindow());
    return calendar.PickDate(text, preset);
}

bool PickSupplierID(QString &text)
{
    return pickPartner(text, modDB_TORVO::SupplierPicker, QStringLiteral("選擇廠商"));
}

bool PickCustomerID(QString &text)
{
    return pickPartner(text, modDB_TORVO::CustomerPicker, QStringLiteral("選擇客戶"));
}

bool PickRecord(const QString &sql, QString &value, QString &name)
{
    frmAP_ModSelectRecord picker(QApplication::activeWindow());
    picker.setSelectCommandText(sql);
    runOverActiveWindow(picker);
    if (!picker.Selected())
        return false;
    // Both out-parameters are written only after a selection, so on false the caller's value and
    // name keep what they held.
    value = picker.SelectValue();
    name = picker.SelectName();
    return true;
}

bool PickItem(const QString &sql, QString &value, QString &name)
{
    frmAP_ModSelectItem picker(QApplication::activeWindow());
    picker.setSelectCommandText(sql);
    picker.setMultiSelect(false);
    runOverActiveWindow(picker);
    if (picker.SelectedCount() == 0)
        return false;
    value = picker.SelectedValue().first();
    name = picker.SelectedName().first();
    return true;
}

bool PickOffered(const QString &sql, const QString &caption, QString &value, qint32 &records)
{
    frmAP_ModSelectItem picker(QApplication::activeWindow());
    // ShowSelect runs the picker itself, so this goes through the function overload and has no
    // database check of its own.
    runOverActiveWindow([&] { picker.ShowSelect(sql, caption, false); });
    // The count is written before the selection is checked, so the caller learns how many rows
    // were offered even when false is returned.
    records = picker.RecordCount();
    if (picker.SelectedCount() == 0)
        return false;
    value = picker.SelectedValue().first();
    return true;
}

bool ValidateTextBox(QLineEdit *box, int kind)
{
    // A null box, any other kind, or an empty box has nothing to refuse, so false is returned and
    // no message is shown.
    if (!box || kind != KindSupplierCode || box->text().isEmpty())
        return false;
    if (modDB_TORVO::IsSupplierID(box->text()))
        return false;
    const QString crlf = QLatin1String(modMain::CRLF);
    MsgBox(QStringLiteral("「廠商代碼：") + box->text() + QStringLiteral("」不正確") + crlf + crlf,
           Exclamation, QStringLiteral("欄位驗證"));
    // True tells the caller the code was refused and the focus was put back in the box.
    SetFocusTextBox(box, true);
    return true;
}

} // namespace modUI
