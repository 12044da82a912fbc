/*
 * Tests the conversion between a catty weight held as a double and catty/tael text, where a tael
 * is 1/16 catty and RoundLengthQty sets how many decimals the taels keep. It also tests which
 * quantity texts count as valid for a unit, the loose and strict readers, the report raised when a
 * weight is too large, and the server-side SQL functions that format quantities and dates. init
 * resets the separator and RoundLengthQty before each test and row, because some rows change
 * RoundLengthQty.
 */
#include "base/modMain.h"
#include "base/DbError.h"
#include "data/modDB.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QTest>

class tst_QuantityText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cattyToText_data();
    void cattyToText();
    void textToCatty_data();
    void textToCatty();
    void roundTrips_data();
    void roundTrips();
    void validity_data();
    void validity();
    void looseReading();
    void strictReadingThrows();
    void overflowIsReported();
    void serverFunctions_data();
    void serverFunctions();
};

void tst_QuantityText::init()
{
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::RoundLengthQty = 0;
}

// A weight added up from parts one at a time, as the stock view adds its lines: six thirds come
// to 1.9999999999999998.
static double partsAdded(int count, double part)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += part;
    return sum;
}

void tst_QuantityText::cattyToText_data()
{
    QTest::addColumn<double>("weight");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QString>("text");
    // 12.5 catties is 8 taels, giving "12/8". 12.53125 is 8.5 taels and 12.59375 is 9.5; the
    // expected "12/8" and "12/10" send halves to the even tael, while one decimal keeps "12/8.5".
    // When there are no whole catties the sign goes on the taels ("0/-8"), and -0.001 shows as
    // "0", not "-0". 12.99 is 15.84 taels, which rounds to 16 and carries to "13".
    const struct { double w; int r; const char *t; } cases[] = {
        {12, 0, "12"}, {12.5, 0, "12/8"}, {0.25, 0, "0/4"}, {3.0625, 0, "3/1"},
        {12.53125, 0, "12/8"}, {12.59375, 0, "12/10"}, {12.001, 0, "12"},
        {12.53125, 1, "12/8.5"}, {0, 0, "0"}, {-2.5, 0, "-2/8"}, {-0.5, 0, "0/-8"},
        {-12, 0, "-12"}, {-0.001, 0, "0"},
        // never 16 taels: rounded up they make a catty, and a sum's residue is no weight
        {12.99, 0, "13"}, {0.999, 0, "1"}, {-12.99, 0, "-13"}, {12.999, 1, "13"},
        {partsAdded(6, 1.0 / 3), 0, "2"}, {partsAdded(6, 1.0 / 6), 0, "1"},
        {partsAdded(10, 0.1), 0, "1"}, {-partsAdded(15, 1.0 / 3), 0, "-5"},
        {partsAdded(18, 1.0 / 6) + 0.0625 * 3, 0, "3/3"}, {partsAdded(7, 1.0 / 16), 0, "0/7"},
        {1510.0 - 4495.0 / 3 - 5.0 / 3, 0, "10"}};
    for (const auto &c : cases)
        QTest::addRow("%g at %d", c.w, c.r) << c.w << c.r << QString::fromUtf8(c.t);
}

void tst_QuantityText::cattyToText()
{
    QFETCH(double, weight);
    QFETCH(int, roundLength);
    QFETCH(QString, text);
    modMain::RoundLengthQty = qint16(roundLength);
    // Each weight is checked with both the default separator and an explicit "@", which must give
    // the same text with only the separator swapped.
    QCOMPARE(modSystem_TORVO::ConvertCattyToCattyTael(weight), text);
    QCOMPARE(modSystem_TORVO::ConvertCattyToCattyTael(weight, QStringLiteral("@")),
             QString(text).replace(QLatin1Char('/'), QLatin1Char('@')));
}

void tst_QuantityText::textToCatty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("catty");
    QTest::addColumn<bool>("valid");
    // The tael part is added as sixteenths even when it is 16 or more: "12/16" reads as 13 and
    // "1/20" as 1 + 20/16 = 2.25. A decimal catty part is allowed, so "12.5/4" reads as 12.75. The
    // sign belongs to its own part: "-0/8" reads as +0.5 and "0/-8" as -0.5.
    const struct { const char *t; double c; bool v; } cases[] = {
        {"12/8", 12.5, true}, {"  12/8  ", 12.5, true}, {"12", 12, true}, {"12/", 12, true},
        {"/8", 0.5, true}, {"12.5/4", 12.75, true}, {"12/16", 13, true}, {"1/20", 2.25, true},
        {"-2/8", -2.5, true}, {"-0/8", 0.5, true}, {"0/-8", -0.5, true},
        {"12/8/1", 0, false}, {"", 0, false}, {"   ", 0, false}, {"/", 0, false},
        // a part that is there must be a number
        {"12/x", 0, false}, {"abc", 0, false}, {"1,000/2", 0, false}, {"11--", 0, false},
        {"--", 0, false}, {"-", 0, false}, {"3/4-", 0, false}};
    for (const auto &c : cases)
        QTest::newRow(c.t[0] ? c.t : "(empty)") << QString::fromUtf8(c.t) << c.c << c.v;
}

void tst_QuantityText::textToCatty()
{
    QFETCH(QString, text);
    QFETCH(double, catty);
    QFETCH(bool, valid);
    // An empty optional means the text was rejected; a value is compared only when the row expects
    // one.
    const std::optional<double> read = modSystem_TORVO::ConvertCattyTaelToCatty(text);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, catty);
}

void tst_QuantityText::roundTrips_data()
{
    QTest::addColumn<int>("roundLength");
    QTest::newRow("whole taels") << 0;
    QTest::newRow("tenths of taels") << 1;
}

void tst_QuantityText::roundTrips()
{
    QFETCH(int, roundLength);
    modMain::RoundLengthQty = qint16(roundLength);
    // 801 weights from -400 to 400 steps. In whole taels that covers -25 to 25 catties; in tenths
    // of a tael it covers -2.5 to 2.5 catties. Each weight must come back from its text within
    // 1e-9.
    const double step = roundLength == 0 ? 1.0 / 16 : 0.1 / 16;
    for (int i = -400; i <= 400; ++i) {
        const double weight = i * step;
        const QString text = modSystem_TORVO::ConvertCattyToCattyTael(weight);
        const std::optional<double> back = modSystem_TORVO::ConvertCattyTaelToCatty(text);
        QVERIFY2(back && qAbs(*back - weight) < 1e-9, qPrintable(QString::number(weight) + " → " + text));
    }
}

void tst_QuantityText::validity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("valid");
    // Unit 5 is a catty unit (see IsCattyUnit in looseReading) and unit 10 is not. Catty text is
    // accepted only for the catty unit, and units 0 and below reject any text.
    QTest::newRow("catty text") << "12/8" << 5 << true;
    QTest::newRow("two separators") << "1/2/3" << 5 << false;
    QTest::newRow("blank") << "  " << 5 << false;
    QTest::newRow("unit 0") << "12" << 0 << false;
    QTest::newRow("negative unit") << "12" << -1 << false;
    QTest::newRow("box number") << "-1.5" << 10 << true;
    QTest::newRow("point first") << ".5" << 10 << true;
    QTest::newRow("thousands separator") << "1,000" << 10 << false;
    QTest::newRow("exponent") << "1e3" << 10 << false;
    QTest::newRow("catty text in a box unit") << "12/8" << 10 << false;
}

void tst_QuantityText::validity()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(bool, valid);
    QCOMPARE(modMain::IsQtyTextValid(text, qint16(unit)), valid);
}

void tst_QuantityText::looseReading()
{
    // The expected 12.5 shows the loose reader dropping spaces and letters. Text with nothing
    // numeric, or catty text with two separators, reads as 0 instead of failing.
    QCOMPARE(modMain::GetQtyFromTextLoose(QStringLiteral(" 1 2.5kg"), 10), 12.5);
    QCOMPARE(modMain::GetQtyFromTextLoose(QStringLiteral("kg"), 10), 0.0);
    QCOMPARE(modMain::GetQtyFromTextLoose(QStringLiteral("3/8"), 5), 3.5);
    QCOMPARE(modMain::GetQtyFromTextLoose(QStringLiteral("1/2/3"), 5), 0.0);
    QVERIFY(modSystem_TORVO::IsCattyUnit(5));
    QVERIFY(!modSystem_TORVO::IsCattyUnit(1));
}

void tst_QuantityText::strictReadingThrows()
{
    // The strict reader also reads by unit, but for text it cannot read it throws DbError instead
    // of giving 0.
    QCOMPARE(modSystem_TORVO::GetQtyFromText(10, QStringLiteral("2.5")), 2.5);
    QCOMPARE(modSystem_TORVO::GetQtyFromText(5, QStringLiteral("2/8")), 2.5);
    QVERIFY_THROWS_EXCEPTION(DbError, modSystem_TORVO::GetQtyFromText(10, QStringLiteral("2x")));
}

void tst_QuantityText::overflowIsReported()
{
    // Responders collects the reports raised while it lives, so the test can count them and check
    // that the report names the routine.
    Responders responders;
    // A weight this large gives empty text and exactly one report.
    QCOMPARE(modSystem_TORVO::ConvertCattyToCattyTael(1e12), QString());
    QCOMPARE(responders.reports.size(), 1);
    QVERIFY(responders.reports.first().contains(
        QStringLiteral("例外程序　　　　：\tmodSystem_TORVO.ConvertCattyToCattyTael\r\n\r\nCatty")));
}

void tst_QuantityText::serverFunctions_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The server function formats catty units as catty/tael text and box units to four decimals.
    // The "FORMAT" rows expect halves rounded away from zero (1234567.5 → 1,234,568, -1234.5 →
    // -1,235), and dates that cannot be read are returned as stored.
    QTest::newRow("catty") << "SELECT dbo.GetFinalQty(12.5, 5)" << "12/8";
    QTest::newRow("kilogram") << "SELECT dbo.GetFinalQty(10.5, 1)" << "10.5";
    QTest::newRow("four decimals") << "SELECT dbo.GetFinalQty(1.234567, 10)" << "1.2346";
    QTest::newRow("null") << "SELECT ISNULL(dbo.GetFinalQty(NULL, 5), 'null')" << "null";
    QTest::newRow("round up catty") << "SELECT dbo.GetFinalQtyRoundUp(12.1, 5)" << "13";
    QTest::newRow("a sum of thirds")
        << "SELECT dbo.GetFinalQty(1.0/3 + 1.0/3 + 1.0/3 + 1.0/3 + 1.0/3 + 1.0/3, 5)" << "2";
    QTest::newRow("taels rounded to a catty") << "SELECT dbo.GetFinalQty(12.99, 5)" << "13";
    QTest::newRow("round up box") << "SELECT dbo.GetFinalQtyRoundUp(2.0, 10)" << "2";
    QTest::newRow("grouped") << "SELECT dbo.FORMAT(1234567.5, '###,##0')" << "1,234,568";
    QTest::newRow("negative grouped") << "SELECT dbo.FORMAT(-1234.5, '###,##0')" << "-1,235";
    QTest::newRow("date") << "SELECT dbo.Format('2024/3/7', 'yyyy/mm/dd')" << "2024/03/07";
    QTest::newRow("stored date-time")
        << "SELECT dbo.FORMAT('2024-03-07 13:45:00', 'yyyy/mm/dd')" << "2024/03/07";
    QTest::newRow("picture in capitals")
        << "SELECT dbo.FORMAT('2024-12-31 00:00:00', 'YYYY/MM/DD')" << "2024/12/31";
    QTest::newRow("no such day stays as stored")
        << "SELECT dbo.FORMAT('2023-02-29 00:00:00', 'yyyy/mm/dd')" << "2023-02-29 00:00:00";
    QTest::newRow("text that is no date stays") << "SELECT dbo.FORMAT('12345678901', 'yyyy/mm/dd')"
                                                << "12345678901";
    QTest::newRow("null date") << "SELECT ISNULL(dbo.FORMAT(NULL, 'yyyy/mm/dd'), 'null')" << "null";
}

void tst_QuantityText::serverFunctions()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Each row opens its own test database, on which modDB::GetString runs the query.
    TestDatabase db;
    QCOMPARE(modDB::GetString(sql), expected);
}

QTEST_MAIN(tst_QuantityText)
#include "tst_quantitytext.moc"
