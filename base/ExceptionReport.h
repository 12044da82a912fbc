#pragma once

#include <QString>

#include <functional>

class DbError;

namespace modMain {

// Shows the exception report for an error (or none) and the procedure's detail text; the
// answer is 5 ignore, 4 retry or 3 leave the procedure.
qint16 ReportException(const DbError *error, const QString &detail);
// The three lines of the report followed by the detail text.
QString ComposeExceptionText(const DbError *error, const QString &detail);

// The header line of a detail text: label, tab, procedure name, two line breaks.
QString ExceptionHeader(const QString &procedure);
// A variable line of a detail text: label, tab, value, line break.
QString ExceptionLine(const QString &label, const QString &value);

// Who answers a report: the report window the shell installs at start-up, or a test's responder,
// which goes first while it is set. Without either a report answers 3 (leave the procedure).
using ExceptionResponder = std::function<qint16(const QString &text)>;
void SetExceptionWindow(ExceptionResponder window);
void SetExceptionResponder(ExceptionResponder responder);
// What says that the database can't be reached, where a statement finds it gone: the same
// message as a failed opening, installed from above.
void SetUnreachableReport(std::function<void(const DbError &error)> report);

} // namespace modMain
