/*
 * An application that catches any DbError or std::exception escaping an event handler and reports
 * it instead of letting the program end. ReportEscapedError rolls back every open transaction,
 * closes the shared connection, clears the hourglass and reports the error under a name built from
 * the receiver and the event type. The constructor installs the text box guard and the program's
 * set-up on the application itself.
 */
#include "app/VerdaloApplication.h"

#include "base/ExceptionReport.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "data/modConn.h"
#include "ui/ProgramSetUp.h"
#include "ui/TextGuard.h"
#include "base/WaitPointer.h"

#include <QMetaEnum>
#include <QWidget>

namespace {

// For example, a button named cmdSave in a window frmX receiving a mouse release gives
// "frmX.cmdSave.MouseButtonRelease".
QString procedureName(QObject *receiver, QEvent *event)
{
    QString owner;
    if (auto *widget = qobject_cast<QWidget *>(receiver)) {
        // The nearest of the program's windows: a child window is no top-level widget.
        QWidget *window = widget;
        // Climbs to the first ancestor named with "frm", stopping at the top widget if none is.
        while (window->parentWidget() && !window->objectName().startsWith(QLatin1String("frm")))
            window = window->parentWidget();
        owner = window->objectName();
        if (widget != window && !widget->objectName().isEmpty())
            owner += QLatin1Char('.') + widget->objectName();
    } else if (receiver) {
        owner = receiver->objectName();
    }
    // Unnamed objects fall back to their class name, and a null receiver to "Verdalo".
    if (owner.isEmpty())
        owner = receiver ? QString::fromLatin1(receiver->metaObject()->className())
                         : QStringLiteral("Verdalo");
    // Event types with no enum name, such as user events, are called "Event".
    const char *type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    return owner + QLatin1Char('.') + QString::fromLatin1(type ? type : "Event");
}

} // namespace

VerdaloApplication::VerdaloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    modUI::GuardTextBoxes(this);
    modUI::ApplyProgramSetUp(*this);
}

bool VerdaloApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        modMain::ReportEscapedError(receiver, event, error);
    } catch (const std::exception &error) {
        // Other exceptions are wrapped as number 0 with source "Verdalo", so they are never taken
        // for a busy or read-only database.
        modMain::ReportEscapedError(
            receiver, event,
            DbError(0, QString::fromUtf8(error.what()), QStringLiteral("Verdalo")));
    }
    // The event counts as handled after a report, so it is not passed on again.
    return true;
}

namespace modMain {

void ReportEscapedError(QObject *receiver, QEvent *event, const DbError &error)
{
    try {
        // Rolls back until the depth reaches zero, undoing nested transactions from the innermost
        // out.
        while (modConn::TransactionDepth > 0)
            modConn::RollbackTransaction();
        modConn::ConnectionWasOpen = false;
        modConn::CloseConnection();
    } catch (const DbError &) {
        modConn::ResetSharedConnection(); // a connection that can't even roll back starts afresh
    }
    // Clears any hourglass the interrupted handler left on.
    modUI::SetHourglass(false);
    // Kept in ExceptionDetail as well as passed to ReportException.
    ExceptionDetail = ExceptionHeader(procedureName(receiver, event));
    // The event can't be run again: every answer leaves what the handler was doing.
    ReportException(&error, ExceptionDetail);
}

} // namespace modMain
