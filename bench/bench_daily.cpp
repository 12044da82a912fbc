// A clerk's day through the windows, as the menu opens them, on copies of busy data sets
// (verdalo-db generate FILE --years N). Each action is timed as the user waits for it: from the
// key until the window is painted and nothing but idle work is left; the first time in a
// fresh program (each data set runs in a program of its own) and the median of the rest. Beside
// it: the time of the same translated reading statements re-run on a raw connection with the
// server functions (every row stepped), their ratio, and the longest slice of idle work that
// followed. Writes count for the program only.
// Usage: bench_daily FILE [FILE…]   e.g. bench_daily /tmp/busy1.db /tmp/busy10.db
// A server address (postgresql://host:port/database) is worked on in place, not copied.
// BENCH_DAILY_ROUNDS=n (default 5), BENCH_DAILY_PARTS=documents,reports,afterwards (default
// all; afterwards: what follows a year's billing),
// BENCH_DAILY_BILLING=text (only the billing runs whose action holds the text),
// BENCH_DAILY_EVERY_DATE=1 (the year's billing runs over every date instead: the whole history),
// BENCH_DAILY_STATEMENTS=1 (each statement's engine time), BENCH_PERF_CONTROL=FIFO (perf record
// --control=fifo:FIFO -D -1 records the timed actions only, BENCH_PERF_ACTION=text those named so).
#include "bench/BenchSupport.h"
#include "bench/DailyDriving.h"
#include "bench/DailyTable.h"
#include "app/frmAP_Main.h"
#include "data/PostgresDialect.h"
#include "data/PostgresEngine.h"
#include "data/SqliteEngine.h"
#include "data/SqlTrace.h"
#include "data/StoredDateTime.h"
#include "data/modDB.h"
#include "documents/DocumentWindow.h"
#include "ui/FlexGridModel.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <ctime>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace BenchSupport;
using namespace DailyDriving;
using DailyTable::Figure;

namespace {

// Tells a perf record started with --control=fifo:FIFO -D -1 to record, or to stop; with
// BENCH_PERF_ACTION=text only the actions whose name holds the text.
void perfRecording(const QString &action, bool on)
{
    static const QString fifo = qEnvironmentVariable("BENCH_PERF_CONTROL");
    if (fifo.isEmpty() || !action.contains(qEnvironmentVariable("BENCH_PERF_ACTION")))
        return;
    QFile control(fifo);
    if (control.open(QIODevice::WriteOnly))
        control.write(on ? "enable\n" : "disable\n");
}

// Milliseconds of processor time the program has used: beside the time waited, a figure that
// other programs on the machine hardly change.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int rounds()
{
    const int asked = qEnvironmentVariableIntValue("BENCH_DAILY_ROUNDS");
    return asked >= 2 ? asked : 5;
}

bool partWanted(const char *part)
{
    const QString parts = qEnvironmentVariable("BENCH_DAILY_PARTS");
    return parts.isEmpty() || parts.split(QLatin1Char(',')).contains(QLatin1String(part));
}

struct DocumentKind
{
    const char *menu;
    const char *window;
    const char *name;
    bool partyPicker; // a new document starts from a picker of parties, not every product
};

const DocumentKind Documents[] = {
    {"mnuOR_CustomerOrder", "frmOR_CustomerOrder", "orders", true},
    {"mnuOR_OutOrder", "frmOR_OutOrder", "deliveries", true},
    {"mnuOR_InStock", "frmOR_InStock", "stock-in", true},
    {"mnuOR_CustomerQuote", "frmOR_CustomerQuote", "quotations", true},
    {"mnuOR_StockTaking", "frmOR_StockTaking", "stock adjustments", false},
};

class Day
{
public:
    Day(const QString &path, const QString &results) : m_path(path), m_results(results) {}

    void run();

private:
    // Each round prepares (untimed, then settles and lets idle work finish unless told not
    // to), then acts (timed); then one traced round gives the statements the action sent.
    void measure(const QString &action, const std::function<void()> &prepare,
                 const std::function<double()> &act, int roundsAsked = 0,
                 bool idleBefore = true);
    void measure(const QString &action, const std::function<double()> &act)
    {
        measure(action, [] {}, act);
    }
    double replay(const QString &traceFile, qint64 &rows);
    qint64 rawRead(const QString &sql);
    void write(const QString &action, const Figure &figure, double processor);

    QWidget *openWindow(const char *menu, const char *window);
    void closeWindow(QWidget *window);
    QAction *button(QWidget *window, const char *key)
    {
        return window->findChild<QAction *>(QLatin1String(key));
    }
    void browse(QWidget *window);

    void documents(const DocumentKind &kind);
    void documentEdits(const DocumentKind &kind, QWidget *&shown);
    void findPicker(const DocumentKind &kind, QWidget *shown);
    void newDocument(const DocumentKind &kind, QWidget *shown);
    void stockInSuggestion();
    void reports();
    void billing();
    void yearAfterwards();
    QWidget *openBilling(bool customers, const QString &party, bool detail, bool year);

    QString m_path;
    QString m_results;
    frmAP_Main *m_main = nullptr;
    sqlite3 *m_raw = nullptr;
    PGconn *m_rawServer = nullptr;
    double m_engineProcessor = 0; // of the last replay
};

void Day::write(const QString &action, const Figure &f, double processor)
{
    QFile out(m_results);
    if (out.open(QIODevice::Append | QIODevice::Text))
        out.write(DailyTable::line(action, f).toUtf8());
    std::printf("  %-64s %8.1f %8.1f %8.1f %8lld %6.1f %8.1f %8.1f\n", qPrintable(action),
                f.first, f.median, f.engine, f.rows, f.stall, processor, m_engineProcessor);
    std::fflush(stdout);
}

void Day::measure(const QString &action, const std::function<void()> &prepare,
                  const std::function<double()> &act, int roundsAsked, bool idleBefore)
{
    Application &app = Application::instance();
    const int count = roundsAsked > 0 ? roundsAsked : rounds();
    QVector<double> times, processor;
    Figure figure;
    for (int round = 0; round < count; ++round) {
        prepare();
        UserWait().settle();
        if (idleBefore)
            idleStall();
        app.longestIdleSlice = 0;
        perfRecording(action, true);
        const double processorBefore = processorMs();
        times << act();
        processor << processorMs() - processorBefore;
        perfRecording(action, false);
        figure.stall = qMax(figure.stall, idleStall());
    }
    figure.first = times.first();
    figure.median = DailyTable::median(times.mid(1));

    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    prepare();
    UserWait().settle();
    if (idleBefore)
        idleStall();
    SqlTrace::setPath(trace);
    app.tracePath = trace;
    act();
    app.tracePath.clear();
    SqlTrace::setPath(QString());
    idleStall();
    figure.engine = replay(trace, figure.rows);
    write(action, figure, DailyTable::median(processor.mid(1)));
}

double Day::replay(const QString &traceFile, qint64 &rows)
{
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    double total = 0;
    rows = 0;
    m_engineProcessor = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('\t'));
        if (parts.size() < 3 ||
            parts.at(1) != QLatin1String(m_rawServer ? "POSTGRES" : "SQLITE") ||
            !parts.at(2).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            continue;
        const QString sql = parts.at(2);
        QVector<double> times, processor;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            const double processorBefore = processorMs();
            const qint64 stepped = rawRead(sql);
            if (round == 0)
                rows += stepped;
            times << timer.nsecsElapsed() / 1e6;
            processor << processorMs() - processorBefore;
        }
        m_engineProcessor += DailyTable::median(processor);
        const double ms = DailyTable::median(times);
        if (qEnvironmentVariableIsSet("BENCH_DAILY_STATEMENTS"))
            std::printf("    %8.2f ms  %s\n", ms, qPrintable(sql.left(160)));
        total += ms;
    }
    return total;
}

// Every value of every row read, as the program would read them; the rows.
qint64 Day::rawRead(const QString &sql)
{
    if (m_rawServer) {
        // Bound values are not traced: each marker reads as NULL.
        const QString numbered = PostgresDialect::numberedMarkers(sql);
        int markers = 0;
        static const QRegularExpression marker(QStringLiteral("\\$(\\d+)"));
        for (const QRegularExpressionMatch &m : marker.globalMatch(numbered))
            markers = std::max(markers, m.captured(1).toInt());
        const std::vector<const char *> nulls(std::max(markers, 1), nullptr);
        PGresult *result = PQexecParams(m_rawServer, numbered.toUtf8().constData(), markers,
                                        nullptr, nulls.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "fails: %s\n  %s\n", PQresultErrorMessage(result), qPrintable(sql));
            std::exit(1);
        }
        const int rows = PQntuples(result);
        const int columns = PQnfields(result);
        qint64 sink = 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c)
                sink += QString::fromUtf8(PQgetvalue(result, row, c), PQgetlength(result, row, c)).size();
        PQclear(result);
        return sink < 0 ? -1 : rows;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare16_v2(m_raw, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "does not prepare: %s\n  %s\n", sqlite3_errmsg(m_raw), qPrintable(sql));
        std::exit(1);
    }
    const int columns = sqlite3_column_count(stmt);
    qint64 sink = 0;
    qint64 stepped = 0;
    for (; sqlite3_step(stmt) == SQLITE_ROW; ++stepped)
        for (int c = 0; c < columns; ++c)
            sink += sqlite3_column_bytes16(stmt, c);
    sqlite3_finalize(stmt);
    return sink < 0 ? -1 : stepped;
}

QWidget *Day::openWindow(const char *menu, const char *window)
{
    m_main->openMenuItem(QLatin1String(menu));
    return m_main->findChild<QWidget *>(QLatin1String(window));
}

void Day::closeWindow(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
}

// Back to browsing: an edit or a new document left is cancelled.
void Day::browse(QWidget *window)
{
    auto *document = dynamic_cast<DocumentWindow *>(window);
    if (document && document->isEditing())
        key(window, Qt::Key_Escape);
}

void Day::documents(const DocumentKind &kind)
{
    const QString name = QLatin1String(kind.name);
    QWidget *shown = nullptr;
    measure(
        name + QStringLiteral(": open the window"),
        [&] {
            if (shown)
                closeWindow(shown);
        },
        [&] {
            const double ms = waited([&] { m_main->openMenuItem(QLatin1String(kind.menu)); });
            shown = m_main->findChild<QWidget *>(QLatin1String(kind.window));
            return ms;
        });
    documentEdits(kind, shown);
    if (kind.partyPicker)
        measure(
            name + QStringLiteral(": new, the party picker shows"), [&] { browse(shown); },
            [&] {
                UserWait wait;
                double ms = 0;
                withPicker([&] { button(shown, "AddNew")->trigger(); },
                           [&](QWidget *picker) { ms = wait.settle(picker); });
                return ms;
            });
    browse(shown);
    newDocument(kind, shown);
    findPicker(kind, shown);
    measure(
        name + QStringLiteral(": close the window"),
        [&] { shown = openWindow(kind.menu, kind.window); },
        [&] { return waited([&] { closeWindow(shown); }, m_main); });
}

void Day::documentEdits(const DocumentKind &kind, QWidget *&shown)
{
    const QString name = QLatin1String(kind.name);
    auto *list = shown->findChild<QAbstractItemView *>(QStringLiteral("lstMain"));
    int row = list->model()->rowCount() - 1;
    auto select = [&](int at) {
        browse(shown);
        list->setCurrentIndex(QModelIndex());
        list->scrollTo(list->model()->index(at, 0));
        list->setCurrentIndex(list->model()->index(at, 0));
    };
    measure(
        name + QStringLiteral(": load the last document"),
        [&] {
            list->setCurrentIndex(QModelIndex());
            list->scrollToTop();
        },
        [&] {
            return waited([&] {
                list->scrollToBottom();
                list->setCurrentIndex(list->model()->index(row, 0));
            });
        });
    measure(name + QStringLiteral(": F2"), [&] { select(row); },
            [&] { return waited([&] { key(shown, Qt::Key_F2); }); });
    measure(
        name + QStringLiteral(": save unchanged"),
        [&] {
            select(row);
            key(shown, Qt::Key_F2);
        },
        [&] { return waited([&] { key(shown, Qt::Key_S, Qt::ControlModifier); }); });
    // Each round nullifies another document still valid.
    measure(
        name + QStringLiteral(": nullify"),
        [&] {
            do
                select(--row);
            while (list->currentIndex().data().toString().endsWith(QStringLiteral("（作廢）")));
        },
        [&] { return waited([&] { button(shown, "Nullify")->trigger(); }); });
}

// A new document of the lines of the one shown, repeated to 30, saved; a stock count takes
// every product, as it always does.
void Day::newDocument(const DocumentKind &kind, QWidget *shown)
{
    auto *list = shown->findChild<QAbstractItemView *>(QStringLiteral("lstMain"));
    auto *document = dynamic_cast<DocumentWindow *>(shown);
    FlexGrid *grid = gridOf(shown);
    constexpr int Lines = 30;
    measure(QLatin1String(kind.name) + QStringLiteral(": save a new 30-line document"),
            [&] {
                browse(shown);
                list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
                QVector<QStringList> lines;
                for (int row = grid->fixedRows(); row < grid->rows(); ++row) {
                    QStringList cells;
                    for (int c = 0; c < grid->cols(); ++c)
                        cells << grid->textMatrix(row, c);
                    if (!cells.first().isEmpty())
                        lines << cells;
                }
                {
                    const FirstRowAnswers answers;
                    key(shown, Qt::Key_N, Qt::ControlModifier);
                }
                UserWait().settle();
                if (!document->isAddingNew() || !kind.partyPicker || lines.isEmpty())
                    return;
                grid->setRows(qMax(grid->rows(), grid->fixedRows() + Lines + 1));
                for (int line = 0; line < Lines; ++line)
                    for (int c = 0; c < grid->cols(); ++c)
                        grid->setTextMatrix(grid->fixedRows() + line, c,
                                            lines.at(line % lines.size()).value(c));
            },
            [&] { return waited([&] { key(shown, Qt::Key_S, Qt::ControlModifier); }); });
    browse(shown);
}

void Day::findPicker(const DocumentKind &kind, QWidget *shown)
{
    const QString name = QLatin1String(kind.name);
    auto find = [&] { button(shown, "Find")->trigger(); };
    measure(name + QStringLiteral(": Find until the picker shows"), [&] {
        UserWait wait;
        double ms = 0;
        withPicker(find, [&](QWidget *picker) { ms = wait.settle(picker); });
        return ms;
    });
    int columns = 0;
    withPicker(find, [&](QWidget *picker) { columns = gridOf(picker)->cols(); });
    const char *ordinals[] = {"first", "second", "third", "fourth", "fifth"};
    // In the picker as it opens, then after Ctrl+End.
    for (const bool atEnd : {false, true}) {
        if (atEnd)
            measure(name + QStringLiteral(": Find, Ctrl+End"), [&] {
                double ms = 0;
                withPicker(find, [&](QWidget *picker) {
                    timingStarts();
                    ms = waited([&] { QTest::keyClick(gridOf(picker), Qt::Key_End,
                                                      Qt::ControlModifier); },
                                picker);
                });
                return ms;
            });
        for (int column = 1; column < qMin(columns, 5); ++column)
            measure(name + QStringLiteral(": Find, %1header sort by the %2 column")
                               .arg(atEnd ? QStringLiteral("Ctrl+End, ") : QString(),
                                    QLatin1String(ordinals[column])),
                    [&] {
                        double ms = 0;
                        withPicker(find, [&](QWidget *picker) {
                            FlexGrid *grid = gridOf(picker);
                            if (atEnd) {
                                QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
                                UserWait().settle(picker);
                            }
                            timingStarts();
                            ms = waited([&] { clickHeader(grid, column); }, picker);
                        });
                        return ms;
                    });
    }
}

// A new stock-in: from the supplier chosen in the picker to the suggestion shown.
void Day::stockInSuggestion()
{
    QWidget *window = openWindow("mnuOR_InStock", "frmOR_InStock");
    measure(
        QStringLiteral("stock-in: new, the suggestion for the supplier picked"),
        [&] { browse(window); },
        [&] {
            std::optional<UserWait> wait;
            withPicker([&] { button(window, "AddNew")->trigger(); },
                       [&](QWidget *picker) {
                           timingStarts();
                           wait.emplace();
                           QTest::keyClick(gridOf(picker), Qt::Key_Return);
                       });
            return wait ? wait->settle() : 0.0;
        });
    browse(window);
    closeWindow(window);
}

QWidget *Day::openBilling(bool customers, const QString &party, bool detail, bool year)
{
    QWidget *window = customers ? openWindow("mnuPB_CustomerOutOrder", "frmPB_CustomerOutOrder")
                                : openWindow("mnuPB_SupplierInStock", "frmPB_SupplierInStock");
    window->findChild<QLineEdit *>(customers ? QStringLiteral("txtCustomerID")
                                             : QStringLiteral("txtSupplierID"))
        ->setText(party);
    window->findChild<QRadioButton *>(detail ? QStringLiteral("ssoQueryDetail")
                                             : QStringLiteral("ssoQueryTotal"))
        ->setChecked(true);
    const QDate end = QDate::fromString(modMain::GetNextDateText(), QStringLiteral("yyyy/MM/dd"));
    const QDate from = (year ? end.addYears(-1) : end.addMonths(-1)).addDays(1);
    window->findChild<QLineEdit *>(QStringLiteral("txtDate1"))
        ->setText(from.toString(QStringLiteral("yyyy/MM/dd")));
    window->findChild<QLineEdit *>(QStringLiteral("txtDate2"))
        ->setText(end.toString(QStringLiteral("yyyy/MM/dd")));
    if (year && qEnvironmentVariableIsSet("BENCH_DAILY_EVERY_DATE")) {
        window->findChild<QLineEdit *>(QStringLiteral("txtDate1"))->clear();
        window->findChild<QLineEdit *>(QStringLiteral("txtDate2"))->clear();
    }
    return window;
}

void Day::reports()
{
    const struct
    {
        const char *menu;
        const char *window;
        const char *name;
        bool supplier;
        bool exported;
    } windows[] = {
        {"mnuRP_StockCompany", "frmRP_StockCompany", "company stock report", false, true},
        {"mnuRP_SupplierInCustomerOrderi", "frmRP_SupplierInCustomerOrder",
         "supplier's product order analysis", true, false},
        {"mnuRP_CustomerOrderInSupplier", "frmRP_CustomerOrderInSupplier",
         "customer order product detail", true, false},
        {"mnuBF_ProductPriceList", "frmBF_ProductPriceList", "product price list", false, true},
    };
    for (const auto &report : windows) {
        const QString name = QLatin1String(report.name);
        QWidget *window = nullptr;
        measure(
            name + QStringLiteral(": open the window"),
            [&] {
                if (window)
                    closeWindow(window);
            },
            [&] {
                const double ms = waited([&] { m_main->openMenuItem(QLatin1String(report.menu)); });
                window = m_main->findChild<QWidget *>(QLatin1String(report.window));
                return ms;
            });
        if (auto *code = window->findChild<QLineEdit *>(QStringLiteral("txtSupplierID")))
            code->setText(QStringLiteral("S001"));
        if (button(window, "Refresh"))
            measure(name + QStringLiteral(", F5"),
                    [&] { return waited([&] { key(window, Qt::Key_F5); }); });
        if (report.exported)
            measure(name + QStringLiteral(": export"),
                    [&] { return waited([&] { button(window, "Export")->trigger(); }); });
        measure(
            name + QStringLiteral(": close the window"),
            [&] {
                if (!window) {
                    window = openWindow(report.menu, report.window);
                    if (auto *code = window->findChild<QLineEdit *>(QStringLiteral("txtSupplierID")))
                        code->setText(QStringLiteral("S001"));
                    if (button(window, "Refresh"))
                        key(window, Qt::Key_F5);
                }
            },
            [&] {
                const double ms = waited([&] { closeWindow(window); }, m_main);
                window = nullptr;
                return ms;
            });
    }
}

// Every billing window over a month and a year, of every party and of one, per document and
// per line; every customer's lines are also sorted and exported, and a year's closed.
void Day::billing()
{
    const QString only = qEnvironmentVariable("BENCH_DAILY_BILLING");
    for (const bool year : {false, true})
        for (const bool customers : {true, false})
            for (const bool everyone : {true, false})
                for (const bool detail : {true, false}) {
                    const QString party = everyone ? QString()
                                                   : customers ? QStringLiteral("C001")
                                                               : QStringLiteral("S001");
                    const QString action =
                        (everyone ? customers ? QStringLiteral("all customers' billing")
                                              : QStringLiteral("all suppliers' billing")
                                  : customers ? QStringLiteral("one customer's billing")
                                              : QStringLiteral("one supplier's billing")) +
                        (year ? QStringLiteral(", a year") : QStringLiteral(", a month")) +
                        (detail ? QStringLiteral(", detail") : QStringLiteral(", summary"));
                    if (!action.contains(only))
                        continue;
                    const int asked = year && everyone ? 3 : 0;
                    QWidget *window = openBilling(customers, party, detail, year);
                    FlexGrid *grid = gridOf(window);
                    measure(action + QStringLiteral(", F5"), [] {},
                            [&] { return waited([&] { key(window, Qt::Key_F5); }); }, asked);
                    if (everyone && customers && detail) {
                        // Each round puts the lines back in document order, then sorts them by
                        // product name.
                        measure(action + QStringLiteral(": header sort by product"),
                                [&] { clickHeader(grid, 0); },
                                [&] { return waited([&] { clickHeader(grid, 2); }); }, asked);
                        measure(action + QStringLiteral(": export"), [] {},
                                [&] { return waited([&] { button(window, "Export")->trigger(); }); },
                                asked);
                    }
                    measure(
                        action + QStringLiteral(": close the window"),
                        [&] {
                            if (window)
                                return;
                            window = openBilling(customers, party, detail, year);
                            key(window, Qt::Key_F5);
                        },
                        [&] {
                            const double ms = waited([&] { closeWindow(window); }, m_main);
                            window = nullptr;
                            return ms;
                        },
                        asked);
                }
}

// What comes right after a year of every customer's lines, before its memory is let go: a
// month's run in the same window, and a document window opened once the year's is closed; and
// the memory the year's grid takes and leaves.
void Day::yearAfterwards()
{
    QWidget *window = nullptr;
    measure(
        QStringLiteral("all customers' billing, a month right after a year, detail, F5"),
        [&] {
            window = openBilling(true, QString(), true, true);
            key(window, Qt::Key_F5);
            UserWait().settle();
            openBilling(true, QString(), true, false);
        },
        [&] { return waited([&] { key(window, Qt::Key_F5); }); }, 3, false);
    closeWindow(window);
    idleStall();
    QWidget *orders = nullptr;
    measure(
        QStringLiteral("orders: open the window right after closing a year's billing"),
        [&] {
            if (orders)
                closeWindow(orders);
            UserWait().settle();
            idleStall();
            window = openBilling(true, QString(), true, true);
            key(window, Qt::Key_F5);
            clickHeader(gridOf(window), 2);
            UserWait().settle();
            closeWindow(window);
        },
        [&] {
            const double ms = waited([&] { m_main->openMenuItem(QStringLiteral("mnuOR_CustomerOrder")); });
            orders = m_main->findChild<QWidget *>(QStringLiteral("frmOR_CustomerOrder"));
            return ms;
        },
        3, false);
    closeWindow(orders);
    UserWait().settle();
    idleStall();

    // The year's grid: the bytes of its texts, what the grid holds; the program's own memory
    // (the file's mapped pages left out) before, with the year sorted and exported, and once
    // its window is closed and the program idle.
    const long before = statusKb("RssAnon");
    window = openBilling(true, QString(), true, true);
    key(window, Qt::Key_F5);
    UserWait().settle();
    FlexGrid *grid = gridOf(window);
    qint64 textBytes = 0;
    for (int row = 0; row < grid->rows(); ++row)
        for (int col = 0; col < grid->cols(); ++col)
            textBytes += grid->textMatrix(row, col).size() * qint64(sizeof(QChar));
    const int rows = grid->rows();
    const qint64 cellBytes = static_cast<const FlexGridModel *>(grid->model())->heldBytes();
    clickHeader(grid, 2);
    button(window, "Export")->trigger();
    UserWait().settle();
    const long filled = statusKb("RssAnon");
    closeWindow(window);
    UserWait().settle();
    idleStall();
    const long closed = statusKb("RssAnon");
    std::printf("  (a year of every customer's lines: %d grid rows; texts %.1f MB, the grid's cells "
                "with their texts hold %.1f MB (%.2f times); the program's own memory %.0f MB "
                "before, %.0f MB sorted and exported, %.0f MB once closed and idle)\n",
                rows, textBytes / 1048576.0, cellBytes / 1048576.0, double(cellBytes) / textBytes,
                before / 1024.0, filled / 1024.0, closed / 1024.0);
}

void Day::run()
{
    const WorkingCopy copy(m_path);
    useDatabase(copy.path());
    const ConnectInfo info = ConnectInfo::parse(modMain::ConnectString);
    SqliteEngine raw;
    PostgresEngine rawServer;
    if (info.isPostgres()) {
        rawServer.open(info);
        m_rawServer = rawServer.handle();
    } else {
        raw.open(info);
        m_raw = raw.handle();
    }
    QTemporaryDir exports;
    qputenv("VERDALO_EXPORT_DIR", exports.path().toUtf8());
    qputenv("VERDALO_NO_OPEN", "1");
    {
        frmAP_Main main;
        m_main = &main;
        main.resize(1400, 900);
        main.show();
        QApplication::setActiveWindow(&main);
        UserWait(&main).settle();
        if (partWanted("documents")) {
            for (const DocumentKind &kind : Documents)
                documents(kind);
            stockInSuggestion();
        }
        if (partWanted("reports")) {
            if (!qEnvironmentVariableIsSet("BENCH_DAILY_BILLING"))
                reports();
            billing();
        }
        if (partWanted("afterwards"))
            yearAfterwards();
        main.close();
        m_main = nullptr;
    }
    modConn::ResetSharedConnection();
    raw.close();
    rawServer.close();
}

} // namespace

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    // bench_daily --day FILE RESULTS: one data set in a program of its own.
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--day")) {
        Application app(argc, argv);
        prepareProgram();
        modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
        Day(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])).run();
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_daily FILE [FILE...]  (verdalo-db generate FILE --years N)\n");
        return 2;
    }
    QTemporaryDir results;
    DailyTable::Table table;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QString label = QFileInfo(path).completeBaseName();
        const QString out = results.filePath(QString::number(i) + QStringLiteral(".tsv"));
        std::printf("%s: action, first, median, engine ms, rows, idle ms; processor ms of the "
                    "program (a whole round) and of the engine (medians)\n",
                    qPrintable(label));
        std::fflush(stdout);
        QProcess day;
        day.setProcessChannelMode(QProcess::ForwardedChannels);
        day.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--day"), path, out});
        if (!day.waitForFinished(-1) || day.exitCode() != 0) {
            std::fprintf(stderr, "the run on %s failed\n", qPrintable(path));
            return 1;
        }
        table.read(label, out);
    }
    table.print();
    return 0;
}
