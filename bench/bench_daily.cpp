// A clerk's day through the windows, as the menu opens them, on copies of busy data sets
// (verdalo-db generate FILE --years N): each action's time through the program, the time of
// the same translated reading statements re-run on a raw connection with the server functions
// (every row stepped), and their ratio. Writes (a save's INSERTs) count for the program only.
// Usage: bench_daily FILE [FILE…]   e.g. bench_daily /tmp/busy1.db /tmp/busy5.db
#include "bench/BenchSupport.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "data/Engine.h"
#include "data/SqlTrace.h"
#include "data/SqliteEngine.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "base/MsgBox.h"
#include "ui/FlexGrid.h"
#include "units/ServerQuantityFunctions.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <map>

using BenchSupport::timed;

namespace {

constexpr int Rounds = 3;

struct Figure
{
    double program = 1e300;
    double engine = 0;
    int reads = 0;  // statements re-run on the raw connection
    int writes = 0; // statements the program alone ran
    qint64 rows = 0; // rows the reading statements gave
};

// Below this many rows the engine's share is a fraction of a millisecond and the ratio says
// nothing; the goal of at most 1.3 times the engine is for actions that materialise many rows.
constexpr qint64 ManyRows = 1000;

// Rows by action name, in the order first measured; one column per data set.
QStringList s_actions;
std::map<QString, std::map<QString, Figure>> s_figures;

void key(QWidget *window, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || !window->isAncestorOf(target))
        target = window;
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Runs start; once a modal picker shows, calls shown with it, then closes it.
void whenPickerShows(const std::function<void()> &start, const std::function<void(QWidget *)> &shown)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (!seen)
            shown(modal);
        seen = true;
        modal->close();
    });
    poll.start();
    start();
    poll.stop();
}

// Runs start; the time until a modal picker shows.
double untilPicker(const std::function<void()> &start)
{
    QElapsedTimer timer;
    double ms = -1;
    timer.start();
    whenPickerShows(start, [&](QWidget *) { ms = timer.nsecsElapsed() / 1e6; });
    return ms < 0 ? timer.nsecsElapsed() / 1e6 : ms;
}

// The statement trace of the action measured, while there is one.
QString &currentTrace()
{
    static QString path;
    return path;
}

// Runs start; the time act takes in the picker once it shows, and only its statements traced.
double inPicker(const std::function<void()> &start, const std::function<void(QWidget *)> &act)
{
    double ms = -1;
    whenPickerShows(start, [&](QWidget *picker) {
        if (!currentTrace().isEmpty())
            QFile::resize(currentTrace(), 0);
        QElapsedTimer timer;
        timer.start();
        act(picker);
        ms = timer.nsecsElapsed() / 1e6;
    });
    return ms;
}

// A left click on a grid's header cell, as the user sorts.
void clickHeader(FlexGrid *grid, int col)
{
    const QPoint at = grid->cellRect(0, col).center();
    QWidget *target = grid->childAt(at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where there is none.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Memory the process holds once freed blocks are handed back, in kB.
long residentKb()
{
    malloc_trim(0);
    return statusKb("VmRSS");
}

// Starts the peak (VmHWM) again from what the process holds now; false where it can't.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

class Day
{
public:
    Day(const QString &label, const QString &path) : m_label(label), m_path(path) {}

    void run();

private:
    void measure(const QString &action, const std::function<void()> &prepare,
                 const std::function<double()> &act);
    void measure(const QString &action, const std::function<double()> &act);
    void replay(const QString &traceFile, Figure &figure);
    QWidget *open(const QString &menuItem, const QString &window, const QString &action);
    void close(QWidget *window, const QString &action);
    void documents(const QString &menuItem, const QString &window, const QString &kind);
    void deliveryCustomerPicker();
    void reports();
    void billing();
    void billingExport(QWidget *billing);
    QAction *button(QWidget *window, const char *key);

    QString m_label;
    QString m_path;
    frmAP_Main *m_main = nullptr;
    sqlite3 *m_raw = nullptr;
    bool m_tracing = false;
};

QAction *Day::button(QWidget *window, const char *key)
{
    return window->findChild<QAction *>(QLatin1String(key));
}

// Each round prepares (untimed), then acts (timed); best of the untraced rounds, then one
// traced round gives the statements the action sent.
void Day::measure(const QString &action, const std::function<void()> &prepare,
                  const std::function<double()> &act)
{
    if (!s_actions.contains(action))
        s_actions << action;
    Figure &figure = s_figures[action][m_label];
    for (int round = 0; round < Rounds; ++round) {
        prepare();
        figure.program = qMin(figure.program, act());
    }
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    prepare();
    SqlTrace::setPath(trace);
    currentTrace() = trace;
    act();
    currentTrace().clear();
    SqlTrace::setPath(QString());
    replay(trace, figure);
}

void Day::measure(const QString &action, const std::function<double()> &act)
{
    measure(action, [] {}, act);
}

void Day::replay(const QString &traceFile, Figure &figure)
{
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    double total = 0;
    figure.rows = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('\t'));
        if (parts.size() < 3)
            continue;
        const bool read = parts.at(2).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
        if (parts.at(1) == QLatin1String("SQL") && !read)
            ++figure.writes;
        if (parts.at(1) != QLatin1String("SQLITE") || !read)
            continue;
        ++figure.reads;
        const QString sql = parts.at(2);
        double best = 1e300;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare16_v2(m_raw, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) !=
                SQLITE_OK) {
                std::fprintf(stderr, "does not prepare: %s\n  %s\n", sqlite3_errmsg(m_raw),
                             qPrintable(sql));
                std::exit(1);
            }
            const int columns = sqlite3_column_count(stmt);
            qint64 sink = 0;
            qint64 rows = 0;
            for (; sqlite3_step(stmt) == SQLITE_ROW; ++rows)
                for (int c = 0; c < columns; ++c)
                    sink += sqlite3_column_bytes16(stmt, c);
            if (round == 0)
                figure.rows += rows;
            sqlite3_finalize(stmt);
            best = qMin(best, timer.nsecsElapsed() / 1e6 + (sink < 0 ? 1 : 0));
        }
        if (qEnvironmentVariableIsSet("BENCH_DAILY_STATEMENTS"))
            std::printf("    %8.2f ms  %s\n", best, qPrintable(sql.left(160)));
        total += best;
    }
    figure.engine = total;
}

QWidget *Day::open(const QString &menuItem, const QString &window, const QString &action)
{
    QWidget *opened = nullptr;
    measure(
        action,
        [&] {
            if (opened)
                close(opened, QString());
        },
        [&] {
            const double ms = timed([&] { m_main->openMenuItem(menuItem); });
            opened = m_main->findChild<QWidget *>(window);
            return ms;
        });
    return opened;
}

void Day::close(QWidget *window, const QString &)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    // The frame deletes itself later: now, so that the next opening makes a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void Day::documents(const QString &menuItem, const QString &window, const QString &kind)
{
    QWidget *shown = open(menuItem, window, kind + QStringLiteral(": open the window"));
    auto *list = shown->findChild<QAbstractItemView *>(QStringLiteral("lstMain"));
    int row = list->model()->rowCount() - 1;
    auto select = [&](int at) {
        list->setCurrentIndex(QModelIndex());
        list->scrollTo(list->model()->index(at, 0));
        list->setCurrentIndex(list->model()->index(at, 0));
    };
    measure(
        kind + QStringLiteral(": load the last document"),
        [&] {
            list->setCurrentIndex(QModelIndex());
            list->scrollToTop();
        },
        [&] {
            return timed([&] {
                list->scrollToBottom();
                list->setCurrentIndex(list->model()->index(row, 0));
            });
        });
    measure(
        kind + QStringLiteral(": Modify + Save"), [&] { select(row); },
        [&] {
            return timed([&] {
                key(shown, Qt::Key_F2);
                key(shown, Qt::Key_S, Qt::ControlModifier);
            });
        });
    measure(
        kind + QStringLiteral(": Find until the picker shows"), [] {},
        [&] { return untilPicker([&] { button(shown, "Find")->trigger(); }); });
    int findColumns = 0;
    whenPickerShows([&] { button(shown, "Find")->trigger(); }, [&](QWidget *picker) {
        findColumns = picker->findChild<FlexGrid *>(QStringLiteral("flxMain"))->cols();
    });
    const char *ordinals[] = {"first", "second", "third", "fourth", "fifth"};
    for (int column = 1; column < qMin(findColumns, 5); ++column)
        measure(kind + QStringLiteral(": Find picker, header sort by the %1 column")
                           .arg(QLatin1String(ordinals[column])),
                [&] {
                    return inPicker([&] { button(shown, "Find")->trigger(); },
                                    [column](QWidget *picker) {
                                        clickHeader(picker->findChild<FlexGrid *>(
                                                        QStringLiteral("flxMain")),
                                                    column);
                                    });
                });
    // Each round nullifies another document still valid.
    measure(
        kind + QStringLiteral(": nullify"),
        [&] {
            do
                select(--row);
            while (list->currentIndex().data().toString().endsWith(QStringLiteral("（作廢）")));
        },
        [&] { return timed([&] { button(shown, "Nullify")->trigger(); }); });
    measure(
        kind + QStringLiteral(": close the window"),
        [&] {
            m_main->openMenuItem(menuItem);
            shown = m_main->findChild<QWidget *>(window);
        },
        [&] { return timed([&] { close(shown, QString()); }); });
}

void Day::deliveryCustomerPicker()
{
    m_main->openMenuItem(QStringLiteral("mnuOR_OutOrder"));
    QWidget *window = m_main->findChild<QWidget *>(QStringLiteral("frmOR_OutOrder"));
    measure(QStringLiteral("delivery: new, customer picker with open orders"), [&] {
        const double ms = untilPicker([&] { button(window, "AddNew")->trigger(); });
        key(window, Qt::Key_Escape);
        return ms;
    });
    close(window, QString());
}

void Day::reports()
{
    if (qEnvironmentVariableIsSet("BENCH_DAILY_BILLING"))
        return billing();
    m_main->openMenuItem(QStringLiteral("mnuRP_StockCompany"));
    QWidget *stock = m_main->findChild<QWidget *>(QStringLiteral("frmRP_StockCompany"));
    measure(QStringLiteral("company stock report, F5"), [&] { return timed([&] { key(stock, Qt::Key_F5); }); });
    close(stock, QString());

    const struct
    {
        const char *menu;
        const char *window;
        const char *action;
    } supplierReports[] = {
        {"mnuRP_SupplierInCustomerOrderi", "frmRP_SupplierInCustomerOrder",
         "supplier's product order analysis, F5"},
        {"mnuRP_CustomerOrderInSupplier", "frmRP_CustomerOrderInSupplier",
         "customer order product detail, F5"},
    };
    for (const auto &report : supplierReports) {
        m_main->openMenuItem(QLatin1String(report.menu));
        QWidget *window = m_main->findChild<QWidget *>(QLatin1String(report.window));
        if (auto *code = window->findChild<QLineEdit *>(QStringLiteral("txtSupplierID")))
            code->setText(QStringLiteral("S001"));
        measure(QLatin1String(report.action), [&] { return timed([&] { key(window, Qt::Key_F5); }); });
        close(window, QString());
    }
    billing();
}

// Every billing window for a month and a year, over all parties and over one; the year's
// customer detail is also sorted, exported and closed.
void Day::billing()
{
    const char *customers = "frmPB_CustomerOutOrder";
    const struct
    {
        const char *window;
        const char *party;
        const char *mode;
        bool year;
        const char *action;
    } runs[] = {
        {customers, "", "ssoQueryDetail", false, "all customers' billing, one month, detail, F5"},
        {customers, "", "ssoQueryTotal", false, "all customers' billing, one month, summary, F5"},
        {customers, "", "ssoQueryDetail", true, "all customers' billing, a year, detail, F5"},
        {customers, "", "ssoQueryTotal", true, "all customers' billing, a year, summary, F5"},
        {customers, "C001", "ssoQueryDetail", false, "one customer's billing, one month, detail, F5"},
        {customers, "C001", "ssoQueryDetail", true, "one customer's billing, a year, detail, F5"},
        {"frmPB_SupplierInStock", "S001", "ssoQueryDetail", false, "one supplier's billing, one month, detail, F5"},
        {"frmPB_SupplierInStock", "S001", "ssoQueryDetail", true, "one supplier's billing, a year, detail, F5"},
        {"frmPB_SupplierInStock", "", "ssoQueryDetail", false, "all suppliers' billing, one month, detail, F5"},
        {"frmPB_SupplierInStock", "", "ssoQueryTotal", false, "all suppliers' billing, one month, summary, F5"},
        {"frmPB_SupplierInStock", "", "ssoQueryDetail", true, "all suppliers' billing, a year, detail, F5"},
    };
    const QDate end = QDate::fromString(modMain::GetNextDateText(), QStringLiteral("yyyy/MM/dd"));
    // BENCH_DAILY_BILLING=text runs only the billing runs whose action contains the text.
    const QString only = qEnvironmentVariable("BENCH_DAILY_BILLING");
    for (const auto &run : runs) {
        const bool ofCustomers = run.window == customers;
        const QString action = QLatin1String(run.action);
        if (!action.contains(only))
            continue;
        auto open = [&] {
            m_main->openMenuItem(ofCustomers ? QStringLiteral("mnuPB_CustomerOutOrder")
                                             : QStringLiteral("mnuPB_SupplierInStock"));
            QWidget *window = m_main->findChild<QWidget *>(QLatin1String(run.window));
            window->findChild<QLineEdit *>(ofCustomers ? QStringLiteral("txtCustomerID")
                                                       : QStringLiteral("txtSupplierID"))
                ->setText(QLatin1String(run.party));
            window->findChild<QRadioButton *>(QLatin1String(run.mode))->setChecked(true);
            const QDate from = (run.year ? end.addYears(-1) : end.addMonths(-1)).addDays(1);
            window->findChild<QLineEdit *>(QStringLiteral("txtDate1"))
                ->setText(from.toString(QStringLiteral("yyyy/MM/dd")));
            window->findChild<QLineEdit *>(QStringLiteral("txtDate2"))
                ->setText(end.toString(QStringLiteral("yyyy/MM/dd")));
            return window;
        };
        QWidget *window = open();
        auto *grid = window->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        measure(action, [&] { return timed([&] { key(window, Qt::Key_F5); }); });
        std::printf("  (%s: %s: %d rows)\n", qPrintable(m_label), run.action, grid->rows());
        const bool everyCustomerInDetail = ofCustomers && !*run.party &&
                                           QLatin1String(run.mode) == QLatin1String("ssoQueryDetail");
        if (everyCustomerInDetail) {
            // Each round puts the lines back in document order, then sorts them by product name.
            measure(action + QStringLiteral(": header sort by product"), [&] { clickHeader(grid, 0); },
                    [&] { return timed([&] { clickHeader(grid, 2); }); });
        }
        if (everyCustomerInDetail && run.year) {
            billingExport(window);
            measure(
                action + QStringLiteral(": close the window"),
                [&] {
                    if (!window) {
                        window = open();
                        key(window, Qt::Key_F5);
                    }
                },
                [&] {
                    const double ms = timed([&] { close(window, QString()); });
                    window = nullptr;
                    return ms;
                });
        }
        if (window)
            close(window, QString());
    }
}

// The year's billing grid exported as the Export button does; beside the time, what the
// grid itself holds and the most the export adds to it at its peak.
void Day::billingExport(QWidget *billing)
{
    QTemporaryDir exports;
    qputenv("VERDALO_EXPORT_DIR", exports.path().toUtf8());
    qputenv("VERDALO_NO_OPEN", "1");
    auto *grid = billing->findChild<FlexGrid *>(QStringLiteral("flxMain"));
    const long filled = residentKb();
    grid->setRows(grid->fixedRows());
    const long gridKb = filled - residentKb();
    key(billing, Qt::Key_F5);
    long peakKb = -1;
    measure(QStringLiteral("all customers' billing, a year, detail, export"), [&] {
        const long before = residentKb();
        const bool resettable = resetPeak();
        const double ms = timed([&] { button(billing, "Export")->trigger(); });
        if (resettable)
            peakKb = qMax(peakKb, statusKb("VmHWM") - before);
        return ms;
    });
    std::printf("  (%s: exporting %d grid rows: the grid holds %.0f MB, the export adds at most "
                "%s MB at its peak)\n",
                qPrintable(m_label), grid->rows(), gridKb / 1024.0,
                peakKb < 0 ? "(unknown)" : qPrintable(QString::number(peakKb / 1024.0, 'f', 0)));
}

void Day::run()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("day.db"));
    if (!QFile::copy(m_path, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(m_path));
        std::exit(2);
    }
    BenchSupport::useDatabase(copy);
    SqliteEngine raw;
    raw.open(ConnectInfo::parse(modMain::ConnectString));
    m_raw = raw.handle();

    frmAP_Main main;
    m_main = &main;
    main.resize(1400, 900);
    main.show();
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();

    // BENCH_DAILY_REPORTS_ONLY=1 (or BENCH_DAILY_BILLING) skips the document windows.
    if (!qEnvironmentVariableIsSet("BENCH_DAILY_REPORTS_ONLY") &&
        !qEnvironmentVariableIsSet("BENCH_DAILY_BILLING")) {
        documents(QStringLiteral("mnuOR_CustomerOrder"), QStringLiteral("frmOR_CustomerOrder"),
                  QStringLiteral("orders"));
        documents(QStringLiteral("mnuOR_OutOrder"), QStringLiteral("frmOR_OutOrder"),
                  QStringLiteral("deliveries"));
        documents(QStringLiteral("mnuOR_InStock"), QStringLiteral("frmOR_InStock"),
                  QStringLiteral("stock-in"));
        documents(QStringLiteral("mnuOR_CustomerQuote"), QStringLiteral("frmOR_CustomerQuote"),
                  QStringLiteral("quotations"));
        documents(QStringLiteral("mnuOR_StockTaking"), QStringLiteral("frmOR_StockTaking"),
                  QStringLiteral("stock adjustments"));
        deliveryCustomerPicker();
    }
    // BENCH_DAILY_DOCUMENTS_ONLY=1 skips the reports.
    if (!qEnvironmentVariableIsSet("BENCH_DAILY_DOCUMENTS_ONLY"))
        reports();
    main.close();
    m_main = nullptr;
    modConn::ResetSharedConnection();
    raw.close();
}

} // namespace

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_daily FILE [FILE...]  (verdalo-db generate FILE --years N)\n");
        return 2;
    }
    BenchSupport::prepareProgram();
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    QStringList labels;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QString label = QFileInfo(path).completeBaseName();
        labels << label;
        Day(label, path).run();
    }
    std::printf("\nms, best of %d; the ratio where the engine gave %lld rows or more\n%-58s", Rounds,
                ManyRows, "action");
    for (const QString &label : labels)
        std::printf(" | %-40s", qPrintable(label + QStringLiteral(": program / engine / ratio (rows)")));
    std::printf("\n");
    for (const QString &action : s_actions) {
        std::printf("%-58s", qPrintable(action));
        for (const QString &label : labels) {
            const Figure f = s_figures[action][label];
            const QString ratio = f.rows >= ManyRows && f.engine > 0
                                      ? QString::number(f.program / f.engine, 'f', 2)
                                      : QStringLiteral("-");
            std::printf(" | %8.1f %8.1f %6s (%7lld)        ", f.program, f.engine,
                        qPrintable(ratio), f.rows);
        }
        std::printf("\n");
    }
    return 0;
}
