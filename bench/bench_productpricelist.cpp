// The price list on a busy database (verdalo-db generate) whose product file is enlarged to
// 5,000 products: opening the window, saving 1,000 changed rows (with the reload) and sorting
// by a header. The enlarging works on a copy; the given file stays as it is.
// bench_productpricelist FILE
#include "bench/BenchSupport.h"
#include "base/modMain.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "reports/frmBF_ProductPriceList.h"
#include "ui/FlexGrid.h"
#include "base/MsgBox.h"
#include "units/ServerQuantityFunctions.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// The product count the copy is brought up to.
constexpr int Products = 5000;
// At most this many grid rows are changed before each timed save.
constexpr int ChangedRows = 1000;

// Products of the file's own suppliers and categories up to the wanted count.
bool enlarge(const QString &path)
{
    sqlite3 *db = nullptr;
    // Only the copy in the temporary directory is opened, so the given file is left as it was.
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // n counts from the current product count + 1 up to Products; its seed row is always produced,
    // so at least one product is inserted. Suppliers and categories are numbered from 0 by
    // ROW_NUMBER and picked round-robin with i % count: with 7 suppliers, i = 100 takes k = 2, the
    // third by ID. IDs look like X04321, every third product gets unit 10, and ANALYZE refreshes
    // the statistics after the bulk insert.
    const QByteArray sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT (SELECT COUNT(*) FROM BF_Product) + 1 "
        "UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
        "s AS (SELECT SupplierID, ROW_NUMBER() OVER (ORDER BY SupplierID) - 1 AS k "
        "FROM BF_Supplier), "
        "c AS (SELECT ProductCategoryID, ROW_NUMBER() OVER (ORDER BY ProductCategoryID) - 1 AS k "
        "FROM BC_ProductCategory) "
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, "
        "MeasurementUnitID, Price, Cost, SortOrder, InActive) "
        "SELECT printf('X%05d', i), '加量品' || i, "
        "(SELECT SupplierID FROM s WHERE k = i % (SELECT COUNT(*) FROM s)), "
        "(SELECT ProductCategoryID FROM c WHERE k = i % (SELECT COUNT(*) FROM c)), "
        "CASE WHEN i % 3 = 0 THEN 10 ELSE 5 END, 20 + i % 300, 10 + i % 200, i, 0 FROM n; "
        "ANALYZE;")
                               .arg(Products)
                               .toUtf8();
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "enlarging failed: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_productpricelist FILE\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    // enlarge runs only after the copy succeeded; QFile::copy does not overwrite, and the
    // temporary directory starts empty.
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path) || !enlarge(path))
        return 1;
    BenchSupport::prepareProgram();
    BenchSupport::useDatabase(path);

    // The best times start at 1e9 ms and the worst at 0, so the first measurement replaces each.
    double open = 1e9, save = 1e9, sortBest = 1e9, sortWorst = 0;
    int products = 0;
    for (int round = 0; round < 3; ++round) {
        frmBF_ProductPriceList window;
        QElapsedTimer timer;
        timer.start();
        window.show();
        open = qMin(open, elapsedMs(timer));
        products = window.recordCount();
        auto *grid = window.findChild<FlexGrid *>(QStringLiteral("flxMain"));

        for (int click = 0; click < 2; ++click) { // ascending, then descending
            timer.restart();
            // A mouseUp on header row 0 sorts by column 1 + round, so rounds 0 to 2 sort columns
            // 1, 2 and 3, and best and worst are taken over all six clicks.
            Q_EMIT grid->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 1 + round);
            const double ms = elapsedMs(timer);
            sortBest = qMin(sortBest, ms);
            sortWorst = qMax(sortWorst, ms);
        }

        // Rows 1 to 1000 are changed, or fewer if the grid is shorter; the values depend on the
        // round so each save has changes, e.g. round 1, row 7 sets column 5 to 117 and column 7 to
        // 58.
        for (int row = 1; row <= ChangedRows && row < grid->rows(); ++row) {
            grid->setTextMatrix(row, 5, QString::number(100 + round * 10 + row % 50));
            grid->setTextMatrix(row, 7, QString::number(50 + round + row % 40));
            grid->setTextMatrix(row, 10, QStringLiteral("1"));
        }
        timer.restart();
        // The Save action is found by object name and triggered directly; its timing includes the
        // reload that follows the save.
        window.findChild<QAction *>(QStringLiteral("Save"))->trigger();
        save = qMin(save, elapsedMs(timer));
    }
    std::printf("open the price list on %d products: %.1f ms (target <= 100)\n", products, open);
    std::printf("save %d changed rows and reload: %.1f ms (target <= 300)\n", ChangedRows, save);
    std::printf("sort by a header: %.1f ms, worst %.1f ms (target <= 50)\n", sortBest, sortWorst);
    return 0;
}
