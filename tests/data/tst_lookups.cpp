/*
 * Tests modDB_TORVO's lookups against a small fixture database: names by code, code checks and
 * their message boxes, partner units and payment types, the partner's own company, price and stock
 * text, and the SQL behind the partner pickers. init builds a fresh TestDatabase for each test,
 * loads the fixture, and sets the modMain globals the lookups read: code lengths 4, system default
 * unit 5, unit separator "/". cleanup switches off the SQL trace and drops the database.
 * Responders collects message boxes and reports so the tests can inspect them.
 */
#include "base/modMain.h"
#include "base/DbError.h"
#include "data/Recordset.h"
#include "data/SqlTrace.h"
#include "data/modConn.h"
#include "data/modDB_TORVO.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace modDB_TORVO;

class tst_Lookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void wrongLengthSendsNothing();
    void namesAndCodes();
    void productCheckMessages();
    void unitsAndPaymentTypes();
    void selfCompany();
    void priceAndStock();
    void pickerStatements();
    void pickerPrefixIsLiteral_data();
    void pickerPrefixIsLiteral();

private:
    // Recreated in init for every test function, so each one starts from the fixture alone.
    std::unique_ptr<TestDatabase> m_db;
    // Holds the SQL trace file and lives as long as the test object.
    QTemporaryDir m_dir;
};

namespace {

// One own company; supplier S001 with unit 1 and payment type 1, and S002 with no unit, no company
// and payment type 9; customer C001 with unit 5 and payment type 4; products V001 (unit 5) and
// B001 (unit 10) under S001; one user; one OR_HeadInStock order with 12.5 of V001 and 3 of B001.
const char *const Fixture = R"(
INSERT INTO BF_SelfCompanyTitle (CompanyName, PhoneTel, AddressCompany, SystemDefault)
    VALUES ('綠鮮蔬果行', '02-1234', '台北市', 1);
INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID, PaymentTypeID, SelfCompanyTitleID)
    VALUES ('S001', '綠野農場', 1, 1, 1), ('S002', '無單位', NULL, 9, NULL);
INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID, PaymentTypeID, SelfCompanyTitleID)
    VALUES ('C001', '好味餐廳', 5, 4, 1);
INSERT INTO BF_Product (ProductID, ProductName, SupplierID, Price, MeasurementUnitID)
    VALUES ('V001', '高麗菜', 'S001', 30, 5), ('B001', '香蕉箱', 'S001', 500, 10);
INSERT INTO BF_User (IdUser, NameUser) VALUES ('ANNA', '安娜');
INSERT INTO OR_HeadInStock (OrderID, SupplierID, OrderDate, Active) VALUES ('K26S00112001', 'S001', '2026-12-01', 1);
INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES
    ('K26S00112001', 1, 'V001', 5, 12.5), ('K26S00112001', 2, 'B001', 10, 3);
)";

// Counts the newlines in the trace file. A file that was never written counts as 0, the same as an
// empty one.
int traceLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

} // namespace

void tst_Lookups::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->exec(QString::fromUtf8(Fixture));
    // The chained assignment sets all three code lengths to 4, the length of every code in the
    // fixture.
    modMain::FixedLengthSupplierID = modMain::FixedLengthCustomerID = modMain::FixedLengthProductID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
}

void tst_Lookups::cleanup()
{
    // An empty path stops tracing, so a later test cannot append to this test's file.
    SqlTrace::setPath({});
    m_db.reset();
}

void tst_Lookups::wrongLengthSendsNothing()
{
    // The trace records every statement sent. A code of the wrong length must be turned away
    // before any SQL runs, so the file stays empty until the valid S001 lookup.
    const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
    SqlTrace::setPath(trace);
    QCOMPARE(GetSupplierName(QStringLiteral("S01")), QString());
    QCOMPARE(GetCustomerName(QStringLiteral("C0011")), QString());
    QCOMPARE(GetProductName(QStringLiteral("V01")), QString());
    QVERIFY(!IsSupplierID(QStringLiteral("S0011")));
    QVERIFY(!IsCustomerID(QStringLiteral("C01")));
    // A price asked with a wrong-length code is -1; priceAndStock shows that an unknown code of
    // the right length gives 0.
    QCOMPARE(GetProductPrice(QStringLiteral("V0011")), -1.0);
    QCOMPARE(GetProductStockText(QStringLiteral("V01")), QString());
    QCOMPARE(traceLines(trace), 0);
    QCOMPARE(GetSupplierName(QStringLiteral("S001")), QStringLiteral("綠野農場"));
    QVERIFY(traceLines(trace) > 0);
}

void tst_Lookups::namesAndCodes()
{
    QCOMPARE(GetCustomerName(QStringLiteral("C001")), QStringLiteral("好味餐廳"));
    QCOMPARE(GetProductName(QStringLiteral("V001")), QStringLiteral("高麗菜"));
    // The user lookup finds ANNA from lower-case input, which supplier codes do not allow.
    QCOMPARE(GetUserName(QStringLiteral("anna")), QStringLiteral("安娜"));
    QVERIFY(IsSupplierID(QStringLiteral("S001")));
    QVERIFY(!IsSupplierID(QStringLiteral("s001"))); // the stored code differs in case
    QVERIFY(IsCustomerID(QStringLiteral("C001")));
    // An apostrophe in the code must not break the statement; the code is simply not found.
    QVERIFY(!IsCustomerID(QStringLiteral("C'01")));
}

void tst_Lookups::productCheckMessages()
{
    Responders responders;
    QVERIFY(IsProductID(QStringLiteral("V001"), true));
    // With false, a failed check shows no box. With true, each failure shows one box: the length
    // message for V01, then not-found for Z999.
    QVERIFY(!IsProductID(QStringLiteral("V0011"), false));
    QVERIFY(responders.boxes.isEmpty());
    QVERIFY(!IsProductID(QStringLiteral("V01"), true));
    QVERIFY(!IsProductID(QStringLiteral("Z999"), true));
    QCOMPARE(responders.boxes.size(), 2);
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("您輸入的「產品代碼：V01」長度不正確\r\n\r\n系統限制的產品代碼長度固定為 4 碼"));
    QCOMPARE(responders.boxes.at(1).prompt, QStringLiteral("資料庫中找不到此「產品代碼： Z999 」"));
    QCOMPARE(responders.boxes.at(1).title, QStringLiteral("產品代碼檢查模組"));
    QCOMPARE(responders.boxes.at(1).style, int(modUI::Exclamation));
}

void tst_Lookups::unitsAndPaymentTypes()
{
    QString name;
    // The unit ID comes back and name is filled with that unit's name. An unknown partner gives 0,
    // and S002's null unit makes the lookup throw DbError.
    QCOMPARE(GetPartnerDefaultUnit(Supplier, QStringLiteral("S001"), name), qint16(1));
    QCOMPARE(name, QStringLiteral("公斤"));
    QCOMPARE(GetPartnerDefaultUnit(Customer, QStringLiteral("C999"), name), qint16(0));
    QVERIFY_THROWS_EXCEPTION(DbError, GetPartnerDefaultUnit(Supplier, QStringLiteral("S002"), name));
    // A weighing-unit product takes the partner's unit; a custom unit stays.
    QCOMPARE(GetProductUnitForPartner(QStringLiteral("V001"), Supplier, QStringLiteral("S001"), name), qint16(1));
    // V001's unit 5 is a system weight unit, so the product takes the partner's unit: 1 for S001,
    // 5 for C001. B001's unit 10 stays 10 even for an unknown partner. A weighing product with an
    // unknown partner gives -1, and so does an unknown product.
    QCOMPARE(GetProductUnitForPartner(QStringLiteral("V001"), Customer, QStringLiteral("C001"), name), qint16(5));
    QCOMPARE(name, QStringLiteral("台斤"));
    QCOMPARE(GetProductUnitForPartner(QStringLiteral("B001"), Customer, QStringLiteral("C999"), name), qint16(10));
    QCOMPARE(GetProductUnitForPartner(QStringLiteral("V001"), Customer, QStringLiteral("C999"), name), qint16(-1));
    QCOMPARE(GetProductUnitForPartner(QStringLiteral("Z999"), Customer, QStringLiteral("C001"), name), qint16(-1));
    QCOMPARE(GetPartnerPaymentType(Customer, QStringLiteral("C001"), name), qint16(4));
    QCOMPARE(name, QStringLiteral("月結"));
    // S002's payment type 9 has no matching type, so the result is -1.
    QCOMPARE(GetPartnerPaymentType(Supplier, QStringLiteral("S002"), name), qint16(-1));
    QVERIFY(IsSystemWeightUnit(5));
    QVERIFY(!IsSystemWeightUnit(10));
    QVERIFY(!IsUnitIDValid(0));
}

void tst_Lookups::selfCompany()
{
    QCOMPARE(GetPartnerSelfCompanyName(Customer, QStringLiteral("C001")), QStringLiteral("綠鮮蔬果行"));
    // company starts non-empty to show that a partner without an own company leaves the out
    // arguments as they were.
    QString company = QStringLiteral("kept"), phone, address;
    GetSelfCompany(Supplier, QStringLiteral("S002"), company, phone, address);
    QCOMPARE(company, QStringLiteral("kept"));
    GetSelfCompany(Supplier, QStringLiteral("S001"), company, phone, address);
    QCOMPARE(company, QStringLiteral("綠鮮蔬果行"));
    QCOMPARE(phone, QStringLiteral("02-1234"));
    QCOMPARE(address, QStringLiteral("台北市"));
}

void tst_Lookups::priceAndStock()
{
    QCOMPARE(GetProductPrice(QStringLiteral("V001")), 30.0);
    QCOMPARE(GetProductPrice(QStringLiteral("Z999")), 0.0);
    // V001 holds 12.5 in unit 5. In that unit it reads 12/8: the whole part, the separator, then
    // the half as eight sixteenths. In unit 1 it reads 7.5, which is 12.5 × 0.6.
    QCOMPARE(GetProductStockText(QStringLiteral("V001")), QStringLiteral("12/8"));
    QCOMPARE(GetProductStockText(QStringLiteral("V001"), 1), QStringLiteral("7.5"));
    QCOMPARE(GetProductStockText(QStringLiteral("B001"), 10), QStringLiteral("3"));
}

void tst_Lookups::pickerStatements()
{
    // A blank prefix adds no WHERE. The prefix is trimmed, so " S0 " becomes LIKE 'S0%'. A picker
    // kind the function does not know, such as 40, gives an empty string.
    QCOMPARE(GetPartnerPickSQL(CustomerPicker, QStringLiteral("  ")),
             QStringLiteral("SELECT CustomerID AS 廠商代碼, CustomerName AS 廠商名稱 FROM [BF_Customer] "));
    QCOMPARE(GetPartnerPickSQL(SupplierPicker, QStringLiteral(" S0 ")),
             QStringLiteral("SELECT SupplierID AS 廠商代碼, SupplierName AS 廠商名稱 FROM [BF_Supplier]  WHERE (SupplierID LIKE 'S0%' ) "));
    QCOMPARE(GetPartnerPickSQL(40, QStringLiteral("x")), QString());
}

void tst_Lookups::pickerPrefixIsLiteral_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("codes");
    // Each prefix holds a character that LIKE or SQL quoting treats specially. Only the codes that
    // literally start with it may come back, so "A%" must not also match AB1, A_1 or AX1.
    QTest::newRow("percent") << "A%" << QStringList{"A%1"};
    QTest::newRow("underscore") << "A_" << QStringList{"A_1"};
    QTest::newRow("bracket") << "[a" << QStringList{"[ab"};
    QTest::newRow("backslash") << "A\\" << QStringList{"A\\1"};
    QTest::newRow("apostrophe") << "O'" << QStringList{"O'1"};
    QTest::newRow("plain") << "AB" << QStringList{"AB1"};
}

void tst_Lookups::pickerPrefixIsLiteral()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, codes);
    // The supplier codes are chosen so that reading a prefix as a wildcard or a bracket pattern
    // would return extra rows. 'O''1' stores O'1.
    m_db->exec(QStringLiteral("DELETE FROM BF_Supplier; INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES "
                              "('A%1','x'), ('AB1','x'), ('A_1','x'), ('AX1','x'), ('[ab','x'), ('a','x'), "
                              "('A\\1','x'), ('O''1','x');"));
    Responders responders;
    QStringList found;
    // The picker's SQL runs on the shared connection, which is opened here and closed before the
    // results are compared.
    QVERIFY(modConn::OpenConnection());
    Recordset rs;
    rs.open(GetPartnerPickSQL(SupplierPicker, prefix), modConn::SharedConnection());
    for (; !rs.eof(); rs.moveNext())
        found << rs.value(0).toString();
    rs.close();
    modConn::CloseConnection();
    QCOMPARE(found, codes);
    // No report means the statement ran without a database error.
    QVERIFY(responders.reports.isEmpty());
}

QTEST_MAIN(tst_Lookups)
#include "tst_lookups.moc"
