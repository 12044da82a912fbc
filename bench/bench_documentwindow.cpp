// Opening the stock-in window on a busy database (verdalo-db generate) and moving through its
// list: every document listed, the first one loaded, then the newest one loaded from the list.
// bench_documentwindow FILE
#include "base/modMain.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "documents/frmOR_InStock.h"
#include "base/MsgBox.h"
#include "units/ServerQuantityFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_documentwindow FILE\n");
        return 2;
    }
    modSystem_TORVO::RegisterServerFunctions();
    modUI::SetMsgBoxResponder([](const modUI::MsgBoxRecord &) { return int(modUI::AnswerOK); });
    modMain::SetFixedValues();
    modMain::ServerIP = QString::fromLocal8Bit(argv[1]);
    modMain::ConnectString = modMain::ComposeConnectString();
    modConn::ResetSharedConnection();

    double open = 1e9, load = 1e9;
    int documents = 0;
    for (int round = 0; round < 3; ++round) {
        frmOR_InStock window;
        QElapsedTimer timer;
        timer.start();
        window.show();
        open = qMin(open, timer.nsecsElapsed() / 1e6);
        documents = window.orderCount();
        auto *list = window.findChild<QListWidget *>(QStringLiteral("lstMain"));
        timer.restart();
        list->setCurrentRow(list->count() - 1);
        load = qMin(load, timer.nsecsElapsed() / 1e6);
    }
    std::printf("open the stock-in window on %d documents: %.1f ms (target <= 500)\n", documents, open);
    std::printf("load a document from the list: %.1f ms (target <= 50)\n", load);
    return 0;
}
