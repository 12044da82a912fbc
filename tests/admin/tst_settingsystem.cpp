// The global settings window: the default unit with its separator, the code lengths locked
// once codes exist, the checks, and a save that takes effect at the next start.
#include "admin/frmST_SettingSystem.h"
#include "base/modMain.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QTabBar>

using namespace MasterDataTest;

// Qt Test runs the private slots in declaration order, with init before each one and cleanup after
// it, so every test opens the settings window on a newly built database.
class tst_SettingSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void unitAndSeparator();
    void lengthChecks_data();
    void lengthChecks();
    void noUnitChosen();
    void enterWalksTheBoxes();

private:
    // Owned here, rebuilt by init and dropped by cleanup, so nothing one test saves reaches the
    // next.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Returns null when no combo box has that object name, and the tests use the result without
// checking, so a renamed box fails as a crash.
QComboBox *combo(QWidget &window, const char *name)
{
    return window.findChild<QComboBox *>(QLatin1String(name));
}

// The rows' fields joined by commas, the rows by blanks.
QString stored(const QString &sql)
{
    return StoredLine(sql, QLatin1Char(','));
}

} // namespace

void tst_SettingSystem::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Product P001 makes products exist, which locks the product code length box, while suppliers
    // stay empty. RoundLengthQty starts at 2, so the tests can tell whether a save rewrote the
    // settings row (0 afterwards) or the checks stopped it (still 2).
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Product (ProductID, ProductName) VALUES ('P001', '高麗菜');"
        "UPDATE SS_SystemSetting SET RoundLengthQty = 2, FixedLengthProductID = 4;"));
    // These globals stand for what the program read at start: unit 5 as the default with "/" as
    // its separator, and length 4 for each kind of code.
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::FixedLengthSupplierID = 4;
}

void tst_SettingSystem::unitAndSeparator()
{
    Responders responders;
    frmST_SettingSystem window;
    QVERIFY(showActive(window));
    // Supplier codes can still change length because init inserts no suppliers.
    QVERIFY(!combo(window, "cmbIdLengthProduct")->isEnabled()); // products exist
    QVERIFY(combo(window, "cmbIdLengthSupplier")->isEnabled());
    QCOMPARE(combo(window, "cmbSystemDefaultUnit")->currentText(), QStringLiteral("台斤"));
    combo(window, "cmbSeparateString")->setCurrentIndex(1);
    // Index 1 of the separator box shows its sample as "1\15".
    QCOMPARE(text(window, "txtSeparateStringSampleValue"), QStringLiteral("1\\15"));
    combo(window, "cmbSeparateString")->setCurrentIndex(2);
    // Changing the default unit hides the separator box, and the separator picked at index 2 just
    // before is then not written: unit 5 keeps "/".
    combo(window, "cmbSystemDefaultUnit")->setCurrentText(QStringLiteral("公斤"));
    QVERIFY(!combo(window, "cmbSeparateString")->isVisible());
    combo(window, "cmbIdLengthSupplier")->setCurrentText(QStringLiteral("6"));
    combo(window, "cmbIdLengthProduct")
        ->setCurrentText(QStringLiteral("8")); // locked: not written
    button(window, "OK")->trigger();
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"));
    // Afterwards exactly one unit carries the default flag, and this expects it to be unit 1, the
    // one shown as 公斤.
    QCOMPARE(stored(QStringLiteral("SELECT MeasurementUnitID FROM BC_MeasurementUnit "
                                   "WHERE SystemDefaultUnit = 1 ORDER BY MeasurementUnitID")),
             QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral(
                 "SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5")),
             QStringLiteral("/"));
    // The product length stays 4 because the locked box is ignored, the supplier length becomes 6,
    // and RoundLengthQty falling from 2 to 0 shows that the whole row was written.
    QCOMPARE(stored(QStringLiteral("SELECT FixedLengthProductID, FixedLengthSupplierID, "
                                   "RoundLengthQty FROM SS_SystemSetting")),
             QStringLiteral("4,6,0"));
}

void tst_SettingSystem::lengthChecks_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("message");
    // 13 is just above the allowed range of 2 to 12; "x" is not a number at all.
    QTest::newRow("13") << "13" << QStringLiteral("「廠商代碼」長度設定應介於 2 至 12 之間");
    QTest::newRow("x") << "x" << QStringLiteral("「廠商代碼」長度設定不正確");
}

void tst_SettingSystem::lengthChecks()
{
    QFETCH(QString, length);
    QFETCH(QString, message);
    Responders responders;
    frmST_SettingSystem window;
    QVERIFY(showActive(window));
    combo(window, "cmbIdLengthSupplier")->setCurrentText(length);
    button(window, "OK")->trigger();
    // Exactly one box: a failed check shows its message under the 表單檢核 title and stops before any
    // save message, and RoundLengthQty stays at 2.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("表單檢核"));
    QCOMPARE(stored(QStringLiteral("SELECT RoundLengthQty FROM SS_SystemSetting")),
             QStringLiteral("2"));
}

void tst_SettingSystem::noUnitChosen()
{
    Responders responders;
    frmST_SettingSystem window;
    QVERIFY(showActive(window));
    // Index -1 leaves no unit chosen.
    combo(window, "cmbSystemDefaultUnit")->setCurrentIndex(-1);
    button(window, "OK")->trigger();
    // Unlike a bad length, a missing unit gives two boxes: the check message, then 儲存失敗, and still
    // nothing is written.
    QCOMPARE(responders.boxes.size(), 2);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("「系統預設單位：」不正確"));
    QCOMPARE(responders.boxes.at(1).prompt, QStringLiteral("儲存失敗"));
    QCOMPARE(stored(QStringLiteral("SELECT RoundLengthQty FROM SS_SystemSetting")),
             QStringLiteral("2"));
}

// The window opens in its first box and Enter walks the boxes, never stopping on the page tabs.
void tst_SettingSystem::enterWalksTheBoxes()
{
    Responders responders;
    frmST_SettingSystem window;
    QVERIFY(showActive(window));
    // Six presses of Enter; before each one the focus must be inside the window and not on a
    // QTabBar, and the failure message names the step that broke.
    for (int i = 0; i < 6; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && window.isAncestorOf(focus));
        QVERIFY2(!qobject_cast<QTabBar *>(focus), qPrintable(QString::number(i)));
        QTest::keyClick(focus, Qt::Key_Return);
    }
}

QTEST_MAIN(tst_SettingSystem)
#include "tst_settingsystem.moc"
