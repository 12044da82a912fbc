// The unit calculator: quantity and price converted by the stored factors, catty/tael text on
// the catty side, bad quantities read as 0.
#include "base/modMain.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/TestDatabase.h"
#include "ui/frmSU_UnitQtyCalculate.h"

#include <QComboBox>
#include <QLabel>

using namespace MasterDataTest;

// Data-driven test of the unit calculator window. Qt runs init and cleanup around each data row,
// so every row opens the window on a freshly built database with the same stored unit factors.
class tst_UnitCalculator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void conversions_data();
    void conversions();

private:
    // Built in init and dropped in cleanup, so no row sees another row's changes.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Reads a label's text by its object name; the results read from labels are checked as shown text,
// not as numbers.
QString shown(QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

// Selects the entry whose text is the unit's name. If no entry matches, findText gives -1 and the
// box is left with nothing selected.
void chooseUnit(QWidget &window, const char *combo, const QString &name)
{
    auto *box = window.findChild<QComboBox *>(QLatin1String(combo));
    box->setCurrentIndex(box->findText(name));
}

} // namespace

void tst_UnitCalculator::init()
{
    m_db = std::make_unique<TestDatabase>();
    // With "/" as the separator, catty/tael text in the results reads as "12/8", which is 12
    // catties 8 taels.
    modMain::UnitSeparateString = QStringLiteral("/");
}

void tst_UnitCalculator::conversions_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("qty");
    // The quantity box is read back after the calculation because a quantity that cannot be read
    // is rewritten there as "0".
    QTest::addColumn<QStringList>("results"); // price, quantity, catties, amount, quantity box
    QTest::newRow("as opened") << "台斤"
                               << "台斤"
                               << "1"
                               << "1" << QStringList{"1", "1", "1", "1", "1"};
    // 12/8 is 12.5 catties, and 7.5 kg means 0.6 kg to the catty. The price becomes 100 / 0.6 =
    // 166.67 per kilogram and the amount 12.5 × 100 = 1,250. The catty column is empty because the
    // target is not catties.
    QTest::newRow("catties to kilograms")
        << "台斤"
        << "公斤"
        << "100"
        << "12/8" << QStringList{"166.666666666667", "7.5", "", "1,250", "12/8"};
    // 3 kg / 0.6 gives 5 catties, and a price of 60 per kilogram gives 36 per catty. The amount is
    // 3 × 60 = 180.
    QTest::newRow("kilograms to catties") << "公斤"
                                          << "台斤"
                                          << "60"
                                          << "3" << QStringList{"36", "5", "5", "180", "3"};
    // 600 per kilogram becomes 0.6 per gram. Because "abc" reads as 0, both the quantity and the
    // amount are 0.
    QTest::newRow("letters as a quantity") << "公斤"
                                           << "公克"
                                           << "600"
                                           << "abc" << QStringList{"0.6", "0", "", "0", "0"};
}

void tst_UnitCalculator::conversions()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, price);
    QFETCH(QString, qty);
    QFETCH(QStringList, results);
    frmSU_UnitQtyCalculate window;
    QVERIFY(showActive(window));
    // Checks the opening default before the row's own price overwrites it.
    QCOMPARE(text(window, "txtPriceFrom"), QStringLiteral("1"));
    chooseUnit(window, "cmbUnitFrom", from);
    chooseUnit(window, "cmbUnitTo", to);
    window.findChild<QLineEdit *>(QStringLiteral("txtPriceFrom"))->setText(price);
    window.findChild<QLineEdit *>(QStringLiteral("txtQtyFrom"))->setText(qty);
    // F5 runs the calculation.
    press(window, Qt::Key_F5);
    QCOMPARE((QStringList{shown(window, "sspPriceTo"), shown(window, "sspQtyTo"),
                          shown(window, "sspQtyCathyTo"), shown(window, "sspAmountTo"),
                          text(window, "txtQtyFrom")}),
             results);
    // The catty/tael label on the "from" side appears only when the source unit is catties.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspQtyCathyFrom"))->isVisible(),
             from == QStringLiteral("台斤"));
}

QTEST_MAIN(tst_UnitCalculator)
#include "tst_unitcalculator.moc"
