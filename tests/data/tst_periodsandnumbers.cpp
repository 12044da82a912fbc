/*
 * Tests modSystem_TORVO's period bounds and modDB_TORVO::GetNewOrderID. The period types the rows
 * check are 1 weekly from Monday to Sunday, 2 thirds of a month, 3 half months, 4 whole months,
 * and 5 a single day; a date that does not exist or plain text gives empty bounds. An order number
 * is a kind letter, the two-digit year, the partner code, the two-digit month and a sequence
 * counted over that partner's numbers of the current month. The last test shows that a number
 * drawn inside a transaction keeps a second connection waiting until commit.
 */
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "tests/support/TestDatabase.h"

#include <QTest>

#include <thread>

class tst_PeriodsAndNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periods_data();
    void periods();
    void numberSequence();
    void numbersForCodeLengths_data();
    void numbersForCodeLengths();
    void twoWorkstationsNeverShareANumber();
};

namespace {

// Builds the expected number for the current month: letter, yy, party, MM, then n padded to at
// least three digits, so n = 2 ends in 002.
QString thisMonth(const char *letter, const QString &party, int n)
{
    const QDate today = QDate::currentDate();
    return QString::fromLatin1(letter) + today.toString(QStringLiteral("yy")) + party
        + today.toString(QStringLiteral("MM")) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

void tst_PeriodsAndNumbers::periods_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Weekly periods run from Monday to Sunday, so the Wednesday, the Sunday and the Monday itself
    // all share one week. Dashes are read like slashes.
    QTest::newRow("weekly, a Wednesday") << 1 << "2024/03/06" << "2024/03/04" << "2024/03/10";
    QTest::newRow("weekly, a Sunday") << 1 << "2024/03/10" << "2024/03/04" << "2024/03/10";
    QTest::newRow("weekly, a Monday, dashes") << 1 << "2024-03-04" << "2024/03/04" << "2024/03/10";
    // Single-digit months and days are accepted, and the result is always written with two digits.
    QTest::newRow("ten-day, first") << 2 << "2024/2/5" << "2024/02/01" << "2024/02/10";
    QTest::newRow("ten-day, second") << 2 << "2024/02/20" << "2024/02/11" << "2024/02/20";
    // The last third runs to the month's real end: the 29th in a leap February, the 31st in
    // January.
    QTest::newRow("ten-day, February's last") << 2 << "2024/02/29" << "2024/02/21" << "2024/02/29";
    QTest::newRow("ten-day, 31-day month") << 2 << "2024/01/25" << "2024/01/21" << "2024/01/31";
    QTest::newRow("half-month, first") << 3 << "2024/01/15" << "2024/01/01" << "2024/01/15";
    QTest::newRow("half-month, 31-day month") << 3 << "2024/01/16" << "2024/01/16" << "2024/01/31";
    // The second half of a non-leap February ends on the 28th.
    QTest::newRow("half-month, February") << 3 << "2023/02/20" << "2023/02/16" << "2023/02/28";
    QTest::newRow("monthly, December") << 4 << "2024/12/09" << "2024/12/01" << "2024/12/31";
    // Type 5 has no period, so start and end are the date itself.
    QTest::newRow("cash has no period") << 5 << "2024/12/09" << "2024/12/09" << "2024/12/09";
    // A day that does not exist and plain text both give empty bounds.
    QTest::newRow("no date") << 4 << "2024/02/30" << "" << "";
    QTest::newRow("text") << 4 << "yesterday" << "" << "";
}

void tst_PeriodsAndNumbers::periods()
{
    QFETCH(int, type);
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QCOMPARE(modSystem_TORVO::GetPeriodStartDate(qint16(type), date), start);
    // End is taken from the start when there is one. Otherwise the raw input is passed, which
    // checks that the end of bad input is empty too.
    QCOMPARE(modSystem_TORVO::GetPeriodEndDate(qint16(type), start.isEmpty() ? date : start), end);
}

void tst_PeriodsAndNumbers::numberSequence()
{
    TestDatabase db;
    const QString party = QStringLiteral("C001");
    // On an empty table the sequence starts at 001; kind 10 uses letter G.
    QCOMPARE(modDB_TORVO::GetNewOrderID(10, party), thisMonth("G", party, 1));
    const QDate lastYear = QDate::currentDate().addYears(-1);
    const QString oldNumber = QStringLiteral("G") + lastYear.toString(QStringLiteral("yy")) + party
        + lastYear.toString(QStringLiteral("MM")) + QStringLiteral("001");
    // Adds this month's 001 with Active 0, last year's 001 for the same party, and this month's
    // 001 for C002.
    db.exec(QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, CustomerID, Active) VALUES "
                           "('%1', 'C001', 0), ('%2', 'C001', 1), ('%3', 'C002', 1);")
                .arg(thisMonth("G", party, 1), oldNumber, thisMonth("G", QStringLiteral("C002"), 1)));
    // The nullified one counts; last year's and another party's don't.
    QCOMPARE(modDB_TORVO::GetNewOrderID(10, party), thisMonth("G", party, 2));
    // Kind 60 uses letter X, and a party without orders starts at 001.
    QCOMPARE(modDB_TORVO::GetNewOrderID(60, QStringLiteral("ZZZZ")), thisMonth("X", QStringLiteral("ZZZZ"), 1));
    QString values;
    // Builds rows 002 to 999 for C001 in one INSERT, with a comma before every row but the first.
    for (int i = 2; i <= 999; ++i)
        values += QStringLiteral("%1('%2', 'C001')").arg(i > 2 ? "," : "", thisMonth("G", party, i));
    db.exec(QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, CustomerID) VALUES ") + values + ';');
    // After 999 the sequence widens to four digits; the width 3 given to arg is only a minimum.
    QCOMPARE(modDB_TORVO::GetNewOrderID(10, party), thisMonth("G", party, 1000));
}

void tst_PeriodsAndNumbers::numbersForCodeLengths_data()
{
    QTest::addColumn<QString>("party");
    // Party codes of 2, 4 and 12 characters: the sequence must follow on correctly whatever the
    // code's length.
    QTest::newRow("2") << QStringLiteral("C1");
    QTest::newRow("4") << QStringLiteral("C001");
    QTest::newRow("12") << QStringLiteral("C00000000001");
}

void tst_PeriodsAndNumbers::numbersForCodeLengths()
{
    QFETCH(QString, party);
    TestDatabase db;
    for (int n = 1; n <= 3; ++n) {
        const QString id = modDB_TORVO::GetNewOrderID(20, party);
        QCOMPARE(id, thisMonth("K", party, n));
        // Each number is saved before the next is asked for, so the numbers run 1, 2, 3; kind 20
        // uses K and OR_HeadInStock.
        modDB::ExecuteNoQuery(QStringLiteral("INSERT INTO [OR_HeadInStock] (OrderID, SupplierID) VALUES ('%1', '%2')").arg(id, party));
    }
}

void tst_PeriodsAndNumbers::twoWorkstationsNeverShareANumber()
{
    TestDatabase db;
    const QString party = QStringLiteral("S001");
    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM [OR_HeadInStock] WHERE (SupplierID = 'S001') ");
    QVERIFY(modConn::OpenConnection());
    modConn::BeginTransaction(); // takes the write lock at once
    const QString first = modDB_TORVO::GetNewOrderID(20, party);
    qlonglong secondCount = -1;
    // A second connection on its own thread plays the other workstation. It waits in
    // beginTransaction, then counts the saved orders.
    std::thread other([&] {
        Connection c;
        c.open(db.connectString());
        c.beginTransaction(); // waits for the first workstation's commit
        secondCount = c.query(countSql).cells.first().toLongLong();
        c.commitTransaction();
    });
    // Gives the thread time to reach beginTransaction and wait there before the first number is
    // saved.
    QTest::qWait(300);
    // The number is saved on the first connection, still inside its transaction, so the other side
    // can only count it after the commit.
    modDB::ExecuteNoQuery(QStringLiteral("INSERT INTO [OR_HeadInStock] (OrderID, SupplierID) VALUES ('%1', 'S001')").arg(first));
    modConn::CommitTransaction();
    modConn::CloseConnection();
    other.join();
    QCOMPARE(first, thisMonth("K", party, 1));
    QCOMPARE(secondCount, 1); // the other workstation counts the saved number and takes 002
}

QTEST_MAIN(tst_PeriodsAndNumbers)
#include "tst_periodsandnumbers.moc"
