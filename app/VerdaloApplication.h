#pragma once

#include <QApplication>

class DbError;

// The program's application object: a database error that no procedure handled becomes an
// exception report instead of ending the program.
class VerdaloApplication : public QApplication
{
public:
    VerdaloApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

namespace modMain {

// The last safety net's report: undoes what a failed handler left open (transaction,
// connection, busy pointer) and reports the error under the receiving window's name.
void ReportEscapedError(QObject *receiver, QEvent *event, const DbError &error);

} // namespace modMain
