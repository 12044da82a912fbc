// Opening a master-data window on 10,000 records: list, first record and caption.
#include "bench/BenchSupport.h"
#include "base/modMain.h"
#include "data/Schema.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "masterdata/frmBC_ProductCategory.h"
#include "base/MsgBox.h"
#include "units/ServerQuantityFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Each round checks the window's recordCount against this; a mismatch is only printed to stderr
// and does not stop the run.
constexpr int Records = 10000;

void fill(const QString &path)
{
    sqlite3 *db = nullptr;
    // The rows are written straight through sqlite3 before the program is pointed at the file, so
    // the fill is not part of any timing.
    sqlite3_open(path.toUtf8().constData(), &db);
    // One transaction around all 10,000 inserts commits them together instead of each row as its
    // own transaction.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO BC_ProductCategory (ProductCategoryName, Note, SortOrder) VALUES (?, '備註', 100)",
                       -1, &stmt, nullptr);
    for (int i = 0; i < Records; ++i) {
        const QByteArray name = QStringLiteral("類別%1").arg(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because name is destroyed
        // at the end of each iteration.
        sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        // The reset lets the one prepared statement be stepped again with the next name, e.g. 類別0
        // up to 類別9999.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    BenchSupport::prepareProgram();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    modSchema::CreateSqliteDatabase(path);
    // The fill needs the tables that the schema call has just created.
    fill(path);
    BenchSupport::useDatabase(path);

    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        // A new window each round, so each show() runs the whole opening again.
        frmBC_ProductCategory window;
        QElapsedTimer timer;
        timer.start();
        window.show();
        // Only show() is timed: 150,000,000 ns gives 150.0 ms, and the smallest of the three
        // rounds is kept.
        best = qMin(best, timer.nsecsElapsed() / 1e6);
        if (window.recordCount() != Records)
            std::fprintf(stderr, "listed %d records\n", window.recordCount());
    }
    std::printf("open a master-data window on %d records: %.1f ms (target <= 200)\n", Records, best);
    return 0;
}
