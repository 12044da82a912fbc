/*
 * Turns a database error and a procedure's detail text into one report and asks the user how to go
 * on, returning the chosen code. A busy database offers Retry (4) or Cancel (3), and a read-only
 * one only a notice (3); neither is composed into a report. Any other case goes to the responder
 * set by SetExceptionResponder, or, with none, to an frmAP_ModErr dialog whose ErrReturn is the
 * answer. ExceptionHeader and ExceptionLine build the detail text that callers pass in.
 */
#include "app/ExceptionReport.h"

#include "app/frmAP_ModErr.h"
#include "app/modMain.h"
#include "data/DbError.h"
#include "ui/MsgBox.h"

#include <QApplication>

namespace modMain {
namespace {

ExceptionResponder &responder()
{
    // A function-local static: one responder for the whole program, created on first use.
    static ExceptionResponder r;
    return r;
}

} // namespace

QString ComposeExceptionText(const DbError *error, const QString &detail)
{
    // With no error the detail is the whole text; otherwise the number, description and source
    // lines come before it.
    if (!error)
        return detail;
    return QStringLiteral("例外編號　　　　：") + QString::number(error->number()) + QLatin1String(CRLF)
        + QStringLiteral("例外描述　　　　：") + error->description() + QLatin1String(CRLF)
        + QStringLiteral("例外來源　　　　：") + error->source() + QLatin1String(CRLF) + detail;
}

qint16 ReportException(const DbError *error, const QString &detail)
{
    // A busy or read-only database is no fault of the program: the user is told what to do,
    // and what the procedure was doing is left as it stands on screen.
    if (error && error->number() == DbError::DatabaseBusy) {
        const int answer = modUI::MsgBox(error->description(), modUI::RetryCancel | modUI::Exclamation,
                                         QStringLiteral("資料庫忙碌中"));
        // Retry gives 4; Cancel or any other answer gives 3.
        return answer == modUI::AnswerRetry ? 4 : 3;
    }
    if (error && error->number() == DbError::DatabaseReadOnly) {
        modUI::MsgBox(error->description() + QLatin1String(CRLF) + QStringLiteral("資料庫：") + ServerIP,
                      modUI::Exclamation, QStringLiteral("無法寫入"));
        return 3;
    }
    const QString text = ComposeExceptionText(error, detail);
    // Once a responder is set, it alone decides the answer and the dialog below is not shown.
    if (responder())
        return responder()(text);
    frmAP_ModErr dialog(QApplication::activeWindow());
    dialog.setDetailText(text);
    dialog.exec();
    return dialog.ErrReturn();
}

QString ExceptionHeader(const QString &procedure)
{
    // Ends with a blank line, so the lines made by ExceptionLine start below the procedure name.
    return QStringLiteral("例外程序　　　　：\t") + procedure + QLatin1String(CRLF) + QLatin1String(CRLF);
}

QString ExceptionLine(const QString &label, const QString &value)
{
    return label + QLatin1Char('\t') + value + QLatin1String(CRLF);
}

// Replaces the single responder that ReportException consults.
void SetExceptionResponder(ExceptionResponder r) { responder() = std::move(r); }

} // namespace modMain
