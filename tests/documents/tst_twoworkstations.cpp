// Two workstations on one server database, each a program process of its own: they save
// customer orders for the same customers and race with deliveries for the same open orders.
// Every number is taken once, every save either goes through whole or is refused because the
// order was delivered meanwhile, and no order is delivered twice.
#include "base/modMain.h"
#include "documents/frmOR_CustomerOrder.h"
#include "documents/frmOR_OutOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTextStream>

using namespace DocumentTest;
using namespace MasterDataTest;

namespace {

const char *WorkstationArgument = "--workstation";
// Each workstation's rounds: a batch of orders, then as many deliveries, for the customers in
// turn (a batch spares switching windows between every two saves); at the end the orders left
// open are delivered. Both together save 2 × 25 × 10 orders and as many deliveries.
constexpr int Rounds = 25;
constexpr int Batch = 10;
const QStringList Customers = {QStringLiteral("C001"), QStringLiteral("C002")};
const QString Delivered = QStringLiteral("已由其他送貨單出貨");
// Products P001…P020, weighed (catties) and boxed in turn: a shop's orders spread over many.
constexpr int Products = 20;

QString product(int n)
{
    return QStringLiteral("P%1").arg(n % Products + 1, 3, 10, QLatin1Char('0'));
}

// What a workstation did, one line an outcome, as the parent reads it:
//   order NUMBER LINES | delivery NUMBER ORDER LINES | refused ORDER | none | failed TEXT
class Workstation
{
public:
    explicit Workstation(QTextStream &out) : m_out(out) {}

    void run(int rounds)
    {
        frmOR_CustomerOrder orders;
        frmOR_OutOrder deliveries;
        // Nobody looks at these windows: painting them would only slow the race down.
        orders.setUpdatesEnabled(false);
        deliveries.setUpdatesEnabled(false);
        for (int round = 0; round < rounds; ++round) {
            if (!showActive(orders))
                return failed(QStringLiteral("the order window is not shown"));
            for (int i = 0; i < Batch; ++i)
                saveOrder(orders, Customers.at(i % Customers.size()));
            if (!showActive(deliveries))
                return failed(QStringLiteral("the delivery window is not shown"));
            for (int i = 0; i < Batch; ++i)
                deliver(deliveries, Customers.at(i % Customers.size()));
        }
        for (const QString &customer : Customers)
            while (deliver(deliveries, customer)) {
            }
    }

private:
    // Two lines typed into a new order of the customer's.
    void saveOrder(frmOR_CustomerOrder &window, const QString &customer)
    {
        Responders responders;
        addNew(window, customer);
        typeLine(window, 1, product(m_orders), Qt::Key_3);
        typeLine(window, 2, product(m_orders + 7), Qt::Key_2);
        ++m_orders;
        press(window, Qt::Key_S, Qt::ControlModifier);
        if (saved(responders))
            m_out << "order " << window.orderID() << " 2\n";
        else
            cancel(window, responders);
    }

    // A delivery of the customer's oldest open order, again with the next one while the other
    // workstation takes them first; false when none was delivered.
    bool deliver(frmOR_OutOrder &window, const QString &customer)
    {
        for (;;) {
            const QString oldest =
                StoredLine(QStringLiteral("SELECT MIN(OrderID) FROM [V_CustomerOrderInCustomer] "
                                          "WHERE CustomerID = '") +
                           customer + QStringLiteral("'"));
            Responders responders;
            {
                PickerAnswer answer({customer, oldest});
                press(window, Qt::Key_N, Qt::ControlModifier);
            }
            const QString order = text(window, "txtCustomerOrderID");
            if (order.isEmpty()) { // taken meanwhile, or none left
                m_out << "none\n";
                press(window, Qt::Key_Escape);
                return false;
            }
            press(window, Qt::Key_S, Qt::ControlModifier);
            if (saved(responders)) {
                m_out << "delivery " << window.orderID() << ' ' << order << " 2\n";
                return true;
            }
            const bool refused = responders.reports.isEmpty() && !responders.boxes.isEmpty() &&
                                 responders.boxes.last().prompt.contains(Delivered);
            if (refused)
                m_out << "refused " << order << '\n';
            cancel(window, responders);
            if (!refused)
                return false;
        }
    }

    bool saved(const Responders &responders)
    {
        return responders.reports.isEmpty() && !responders.boxes.isEmpty() &&
               responders.boxes.last().prompt == QStringLiteral("儲存成功");
    }

    // A save that did not go through: said, and the window back to browsing.
    void cancel(DocumentWindow &window, const Responders &responders)
    {
        if (!responders.reports.isEmpty())
            failed(responders.reports.first());
        else if (responders.boxes.isEmpty())
            failed(QStringLiteral("no message"));
        else if (!responders.boxes.last().prompt.contains(Delivered))
            failed(responders.boxes.last().prompt);
        Responders answered;
        press(window, Qt::Key_Escape);
    }

    void failed(const QString &text) { m_out << "failed " << text.simplified() << '\n'; }

    QTextStream &m_out;
    int m_orders = 0;
};

int runWorkstation(const QString &address, int rounds)
{
    TemporarySettings settings;
    UseDatabasePath(address);
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    QTextStream out(stdout);
    Workstation(out).run(rounds);
    return 0;
}

struct Outcomes
{
    QStringList orders;     // "NUMBER LINES"
    QStringList deliveries; // "NUMBER ORDER LINES"
    QStringList refused;
    QStringList failed;
    int none = 0;
};

void take(const QByteArray &output, Outcomes &outcomes)
{
    for (const QString &line :
         QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("order"))
            outcomes.orders << rest;
        else if (kind == QLatin1String("delivery"))
            outcomes.deliveries << rest;
        else if (kind == QLatin1String("refused"))
            outcomes.refused << rest;
        else if (kind == QLatin1String("none"))
            ++outcomes.none;
        else
            outcomes.failed << line;
    }
}

QStringList repeated(const QStringList &values)
{
    QSet<QString> seen;
    QStringList twice;
    for (const QString &value : values)
        if (seen.contains(value))
            twice << value;
        else
            seen.insert(value);
    return twice;
}

} // namespace

class tst_TwoWorkstations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void racingForTheSameOrders();
};

void tst_TwoWorkstations::racingForTheSameOrders()
{
    if (TestServerAddress().isEmpty())
        QSKIP("runs on the tests' database server only");
    TestDatabase db;
    QStringList products;
    for (int n = 0; n < Products; ++n)
        products << QStringLiteral("('%1', '菜%2', %3, 30, 20)")
                        .arg(product(n))
                        .arg(n)
                        .arg(n % 2 ? 10 : 5);
    db.exec(QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) "
                           "VALUES ('C001', '好市場', 5), ('C002', '大飯店', 5);"
                           "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, "
                           "Price, Cost) VALUES ") +
            products.join(QLatin1Char(',')) + QLatin1Char(';'));

    QElapsedTimer clock;
    clock.start();
    QProcess workstations[2];
    for (QProcess &workstation : workstations) {
        workstation.setProcessChannelMode(QProcess::SeparateChannels);
        workstation.start(
            QCoreApplication::applicationFilePath(),
            {QLatin1String(WorkstationArgument), db.path(), QString::number(Rounds)});
    }
    Outcomes outcomes;
    for (QProcess &workstation : workstations) {
        QVERIFY(workstation.waitForFinished(240000));
        QCOMPARE(workstation.exitStatus(), QProcess::NormalExit);
        QVERIFY2(workstation.exitCode() == 0, workstation.readAllStandardError().constData());
        take(workstation.readAllStandardOutput(), outcomes);
    }
    const qint64 elapsed = clock.elapsed();
    const qsizetype saves = outcomes.orders.size() + outcomes.deliveries.size();
    qInfo("%lld saves in %lld ms: %lld orders, %lld deliveries, %lld refused as delivered, "
          "%d without an open order, %lld failed",
          qlonglong(saves), elapsed, qlonglong(outcomes.orders.size()),
          qlonglong(outcomes.deliveries.size()), qlonglong(outcomes.refused.size()), outcomes.none,
          qlonglong(outcomes.failed.size()));

    QVERIFY2(outcomes.failed.isEmpty(), qPrintable(outcomes.failed.mid(0, 5).join('\n')));
    QCOMPARE(outcomes.orders.size(), 2 * Rounds * Batch);
    QCOMPARE(outcomes.deliveries.size(), outcomes.orders.size());
    QVERIFY(saves >= 1000);

    // Every number reported saved is another one, and each order was taken over once.
    QStringList numbers, takenOver;
    for (const QString &order : std::as_const(outcomes.orders))
        numbers << order.section(QLatin1Char(' '), 0, 0);
    for (const QString &delivery : std::as_const(outcomes.deliveries)) {
        numbers << delivery.section(QLatin1Char(' '), 0, 0);
        takenOver << delivery.section(QLatin1Char(' '), 1, 1);
    }
    QCOMPARE(repeated(numbers), QStringList());
    QCOMPARE(repeated(takenOver), QStringList());

    // Every document reported saved is stored whole: its head and its lines.
    QHash<QString, QString> stored;
    for (const char *document : {"CustomerOrder", "OutOrder"})
        for (const QString &row :
             StoredRows(QStringLiteral("SELECT H.OrderID, COUNT(D.ItemNo) FROM [OR_Head%1] AS H "
                                       "LEFT JOIN [OR_Detail%1] AS D ON D.OrderID = H.OrderID "
                                       "GROUP BY H.OrderID")
                            .arg(QLatin1String(document)),
                        QLatin1Char(' ')))
            stored.insert(row.section(QLatin1Char(' '), 0, 0), row.section(QLatin1Char(' '), 1));
    QCOMPARE(stored.size(), numbers.size());
    QStringList lost;
    for (const QString &order : std::as_const(outcomes.orders))
        if (stored.value(order.section(QLatin1Char(' '), 0, 0)) !=
            order.section(QLatin1Char(' '), 1))
            lost << order;
    for (const QString &delivery : std::as_const(outcomes.deliveries))
        if (stored.value(delivery.section(QLatin1Char(' '), 0, 0)) !=
            delivery.section(QLatin1Char(' '), 2))
            lost << delivery;
    QCOMPARE(lost, QStringList());

    // The stored take-overs agree: each delivered order names its one delivery, and back.
    const QStringList mismatched = StoredRows(QStringLiteral(
        "SELECT H.OrderID, H.OutOrderID, Q.OrderID FROM [OR_HeadCustomerOrder] AS H "
        "FULL JOIN [OR_HeadOutOrder] AS Q ON Q.CustomerOrderID = H.OrderID "
        "WHERE (H.IsCompleteOutOrder = 1 OR Q.OrderID IS NOT NULL) "
        "AND (H.OutOrderID IS NULL OR Q.OrderID IS NULL OR H.OutOrderID <> Q.OrderID)"));
    QCOMPARE(mismatched, QStringList());
    QCOMPARE(StoredLine(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadCustomerOrder] "
                                       "WHERE IsCompleteOutOrder = 1")),
             QString::number(outcomes.deliveries.size()));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], WorkstationArgument) == 0)
        return runWorkstation(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    tst_TwoWorkstations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoworkstations.moc"
