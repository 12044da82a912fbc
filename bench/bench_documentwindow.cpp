// Opening the delivery window, the heaviest (one delivery a customer order), through the main
// window's menu on a busy database (verdalo-db generate), loading its newest document from the
// list and closing it again.
// bench_documentwindow FILE
#include "bench/BenchSupport.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "documents/DocumentWindow.h"
#include "base/MsgBox.h"
#include "units/ServerQuantityFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QMdiSubWindow>

#include <cstdio>

// Times the delivery window, opened through the main window's menu on the database named by the
// one argument, over three rounds. Each round times three steps: opening the window, selecting the
// last row of its list, and closing its MDI subwindow. The best time of each step is printed
// against its target.
int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    // Without the database file it prints the usage and exits with 2, before any window exists.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_documentwindow FILE\n");
        return 2;
    }
    BenchSupport::prepareProgram();
    BenchSupport::useDatabase(QString::fromLocal8Bit(argv[1]));

    frmAP_Main main;
    main.show();
    // Every best starts far above any real time, so the first round's qMin replaces it and later
    // rounds only lower it.
    double open = 1e9, load = 1e9, close = 1e9;
    int documents = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        main.openMenuItem(QStringLiteral("mnuOR_OutOrder"));
        open = qMin(open, timer.nsecsElapsed() / 1e6);
        auto *window = main.findChild<DocumentWindow *>(QStringLiteral("frmOR_OutOrder"));
        // Read every round, so the count printed is the one seen in the last round.
        documents = window->orderCount();
        auto *list = window->findChild<QAbstractItemView *>(QStringLiteral("lstMain"));
        timer.restart();
        list->scrollToBottom();
        // The last row is rowCount() - 1; the timed span covers only scrolling and this change of
        // current index.
        list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
        load = qMin(load, timer.nsecsElapsed() / 1e6);
        timer.restart();
        qobject_cast<QMdiSubWindow *>(window->parentWidget())->close();
        // Lets the events posted by closing run inside the timed span, before the timer is read.
        QApplication::processEvents();
        close = qMin(close, timer.nsecsElapsed() / 1e6);
    }
    std::printf("open the delivery window on %d documents: %.1f ms (target <= 100)\n", documents,
                open);
    std::printf("load the last document from the list: %.1f ms (target <= 50)\n", load);
    std::printf("close the window: %.1f ms (target <= 100)\n", close);
    return 0;
}
