// The year's billing of every customer, line by line, through its window on a copy of a busy
// data set: F5 over a year again and again, F5 to a month after a year, and closing the window
// on a year; the best of each. Made for profiling the billing run on its own (perf record).
// Usage: bench_billing FILE [ROUNDS]   e.g. bench_billing /tmp/busy5.db 5
#include "bench/BenchSupport.h"
#include "app/frmAP_Main.h"
#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/StoredDateTime.h"
#include "data/modDB.h"
#include "data/modConn.h"
#include "ui/FlexGrid.h"
#include "units/ServerQuantityFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using BenchSupport::timed;

namespace {

void pressF5(QWidget *window)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || !window->isAncestorOf(target))
        target = window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

class Billing
{
public:
    explicit Billing(frmAP_Main &main) : m_main(main) {}

    QWidget *open(bool yearLong)
    {
        m_main.openMenuItem(QStringLiteral("mnuPB_CustomerOutOrder"));
        QWidget *window = m_main.findChild<QWidget *>(QStringLiteral("frmPB_CustomerOutOrder"));
        window->findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
        setPeriod(window, yearLong);
        return window;
    }

    static void setPeriod(QWidget *window, bool yearLong)
    {
        const QDate end =
            QDate::fromString(modMain::GetNextDateText(), QStringLiteral("yyyy/MM/dd"));
        const QDate from = yearLong ? end.addYears(-1).addDays(1) : end.addMonths(-1).addDays(1);
        window->findChild<QLineEdit *>(QStringLiteral("txtDate1"))
            ->setText(from.toString(QStringLiteral("yyyy/MM/dd")));
        window->findChild<QLineEdit *>(QStringLiteral("txtDate2"))
            ->setText(end.toString(QStringLiteral("yyyy/MM/dd")));
    }

    static void close(QWidget *window)
    {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    frmAP_Main &m_main;
};

} // namespace

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_billing FILE [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? qMax(1, atoi(argv[2])) : 3;
    BenchSupport::prepareProgram();
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("billing.db"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), copy)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 2;
    }
    BenchSupport::useDatabase(copy);

    double yearF5 = 1e300, monthAfterYear = 1e300, closeOnYear = 1e300;
    int rows = 0;
    {
        frmAP_Main main;
        main.resize(1400, 900);
        main.show();
        QApplication::setActiveWindow(&main);
        QApplication::processEvents();
        Billing billing(main);
        for (int round = 0; round < rounds; ++round) {
            QWidget *window = billing.open(true);
            pressF5(window); // the first run frees only an empty grid
            yearF5 = qMin(yearF5, timed([&] { pressF5(window); }));
            rows = window->findChild<FlexGrid *>(QStringLiteral("flxMain"))->rows();
            Billing::setPeriod(window, false);
            monthAfterYear = qMin(monthAfterYear, timed([&] { pressF5(window); }));
            Billing::setPeriod(window, true);
            pressF5(window);
            closeOnYear = qMin(closeOnYear, timed([&] { Billing::close(window); }));
            QApplication::processEvents();
        }
        main.close();
    }
    modConn::ResetSharedConnection();
    std::printf("every customer's billing, detail (%d grid rows), best of %d, ms:\n", rows, rounds);
    std::printf("  a year, F5 after a year     %8.1f\n", yearF5);
    std::printf("  a month, F5 after a year    %8.1f\n", monthAfterYear);
    std::printf("  closing the window on a year %7.1f\n", closeOnYear);
    return 0;
}
