#include "base/ExceptionReport.h"

#include "base/modMain.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

namespace modMain {
namespace {

ExceptionResponder &responder()
{
    static ExceptionResponder r;
    return r;
}

ExceptionResponder &window()
{
    static ExceptionResponder w;
    return w;
}

std::function<void(const DbError &)> &unreachable()
{
    static std::function<void(const DbError &)> report;
    return report;
}

} // namespace

QString ComposeExceptionText(const DbError *error, const QString &detail)
{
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
        const int answer = modUI::MsgBox(error->description() + QLatin1String(CRLF) + QStringLiteral("資料庫：") + ServerIP,
                                         modUI::RetryCancel | modUI::Exclamation,
                                         QStringLiteral("資料庫忙碌中"));
        return answer == modUI::AnswerRetry ? 4 : 3;
    }
    // A server gone in the middle of the work is said as at opening; the next action reconnects.
    if (error && error->number() == DbError::ServerUnreachable && unreachable()) {
        unreachable()(*error);
        return 3;
    }
    if (error && error->number() == DbError::DatabaseReadOnly) {
        modUI::MsgBox(error->description() + QLatin1String(CRLF) + QStringLiteral("資料庫：") + ServerIP,
                      modUI::Exclamation, QStringLiteral("無法寫入"));
        return 3;
    }
    const QString text = HideSecrets(ComposeExceptionText(error, detail));
    if (responder())
        return responder()(text);
    if (window())
        return window()(text);
    return 3;
}

QString ExceptionHeader(const QString &procedure)
{
    return QStringLiteral("例外程序　　　　：\t") + procedure + QLatin1String(CRLF) + QLatin1String(CRLF);
}

QString ExceptionLine(const QString &label, const QString &value)
{
    return label + QLatin1Char('\t') + value + QLatin1String(CRLF);
}

void SetExceptionResponder(ExceptionResponder r) { responder() = std::move(r); }

void SetExceptionWindow(ExceptionResponder w) { window() = std::move(w); }

void SetUnreachableReport(std::function<void(const DbError &)> report)
{
    unreachable() = std::move(report);
}

} // namespace modMain
