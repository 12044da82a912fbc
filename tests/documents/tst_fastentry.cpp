// Fast entry: thirty lines typed into a customer order, a stock-in and a delivery through the
// keyboard alone, counting the keys a line takes; no typed character is lost and no picker
// opens unasked.
#include "app/VerdaloApplication.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "documents/frmOR_CustomerOrder.h"
#include "documents/frmOR_InStock.h"
#include "documents/frmOR_OutOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

using namespace DocumentTest;
using namespace MasterDataTest;

// Each data row fills a fresh database with 30 weighed products and types one document's lines by
// keyboard alone, checking cells, key counts and what is saved.
class tst_FastEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void thirtyLines_data();
    void thirtyLines();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// The product codes P001 to P030 and the key counts below scale with this.
constexpr int Lines = 30;

// Keys as a clerk presses them: each goes to the control that has the focus.
struct Keyboard
{
    // Every key click, including each typed character.
    int count = 0;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus is read at each key, so a key goes wherever the window moved the focus after
        // the key before.
        QWidget *focus = QApplication::focusWidget();
        // A failed check returns from this helper only; thirtyLines checks currentTestFailed to
        // stop.
        QVERIFY2(focus, "no control has the focus");
        QTest::keyClick(focus, key, modifiers);
        ++count;
    }
    void type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus, "no control has the focus");
            QTest::keyClicks(focus, QString(c));
            ++count;
        }
    }
};

QString code(int line) { return QStringLiteral("P%1").arg(line + 1, 3, 10, QLatin1Char('0')); }

// Catty/tael quantities for weighed products: 1/1, 2/2, ... 30/14.
QString quantity(int line) { return QStringLiteral("%1/%2").arg(line + 1).arg(line % 15 + 1); }

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

} // namespace

void tst_FastEntry::init()
{
    m_db = std::make_unique<TestDatabase>();
    QString products;
    // Builds the VALUES list with a comma before every tuple but the first; each product is 菜 plus
    // its number, from supplier S001, in unit 5, at price 30 and cost 20.
    for (int line = 0; line < Lines; ++line)
        products += QStringLiteral("%1('%2', '菜%3', 'S001', 5, 30, 20)")
                        .arg(line ? QStringLiteral(", ") : QString(), code(line))
                        .arg(line + 1);
    m_db->exec(QStringLiteral(
                   "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S001', '西螺菜農', 5);"
                   "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '好市場', 5);"
                   "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost) VALUES ")
               + products + QStringLiteral(";"));
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    modMain::NameUserLogin = QStringLiteral("系統管理");
}

void tst_FastEntry::thirtyLines_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("detailTable");
    QTest::addColumn<int>("qtyCol");
    QTest::addColumn<int>("between"); // keys from one line's last Enter to the next line's code
    // Each line: the code, Enter, the quantity, Enter.
    // The quantity's Enter lands on the next line's code.
    QTest::newRow("customer order") << "frmOR_CustomerOrder" << "C001" << "OR_DetailCustomerOrder" << 4 << 0;
    // It lands on the next line's name column, where typing is not taken: Home.
    QTest::newRow("stock-in") << "frmOR_InStock" << "S001" << "OR_DetailInStock" << 7 << 1;
    // It stays on the line's note: Down and Home.
    QTest::newRow("delivery") << "frmOR_OutOrder" << "C001" << "OR_DetailOutOrder" << 7 << 2;
}

void tst_FastEntry::thirtyLines()
{
    QFETCH(QString, window);
    QFETCH(QString, party);
    QFETCH(QString, detailTable);
    QFETCH(int, qtyCol);
    QFETCH(int, between);
    Responders responders;
    std::unique_ptr<QWidget> form;
    if (window == QLatin1String("frmOR_CustomerOrder"))
        form = std::make_unique<frmOR_CustomerOrder>();
    else if (window == QLatin1String("frmOR_InStock"))
        form = std::make_unique<frmOR_InStock>();
    else
        form = std::make_unique<frmOR_OutOrder>();
    QVERIFY(showActive(*form));
    // Starts a new document for the party; the next checks require the focus on the grid's code
    // column.
    addNew(*form, party);
    FlexGrid *flex = grid(*form);
    QCOMPARE(focusName(), QStringLiteral("flxMain"));
    QCOMPARE(flex->col(), 0);
    const int firstRow = flex->row();
    PickerAnswer unasked; // cancels and records any picker that opens
    Keyboard keys;
    int typed = 0;
    for (int line = 0; line < Lines; ++line) {
        const int row = firstRow + line;
        // Needed only when the previous Enter did not already move to the next row.
        if (flex->row() < row)
            keys.key(Qt::Key_Down);
        if (flex->col() > 0)
            keys.key(Qt::Key_Home);
        QCOMPARE(flex->row(), row);
        keys.type(code(line));
        keys.key(Qt::Key_Return);
        QCOMPARE(flex->col(), qtyCol);
        keys.type(quantity(line));
        keys.key(Qt::Key_Return);
        // Characters typed, so keys.count - typed leaves only the Enter, Down and Home keys.
        typed += int(code(line).size() + quantity(line).size());
        QCOMPARE(cells(*form, row, {0, qtyCol}), (QStringList{code(line), quantity(line)}));
        // A failed check inside Keyboard only leaves that helper, so the loop stops here on the
        // first failure instead of typing into a wrong cell.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(unasked.shown.isEmpty(), qPrintable(unasked.shown.join(QLatin1Char(','))));
    // Two Enters per line plus the between keys for each of the 29 moves to a new line: 60 for the
    // customer order, 89 for the stock-in and 118 for the delivery.
    QCOMPARE(keys.count - typed, 2 * Lines + between * (Lines - 1));
    qDebug("%s: %d keys for %d lines, %.1f a line", qPrintable(window), keys.count, Lines,
           double(keys.count) / Lines);
    // Ctrl+S goes to the focused control like any other key.
    keys.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT COUNT(*) FROM [") + detailTable + QStringLiteral("]")),
             QString::number(Lines));
    for (int line : {0, 14, Lines - 1}) {
        const QString stored =
            StoredLine(QStringLiteral("SELECT ProductID, Qty FROM [") + detailTable +
                       QStringLiteral("] WHERE ItemNo = ") + QString::number(line + 1));
        const double catties = (line + 1) + (line % 15 + 1) / 16.0;
        QCOMPARE(stored.section(QLatin1Char(':'), 0, 0), code(line));
        // The stored row is read as ProductID before the first colon and the quantity after it.
        QCOMPARE(stored.section(QLatin1Char(':'), 1).toDouble(), catties);
    }
}

int main(int argc, char *argv[])
{
    // The project's application class takes the place of the one QTEST_MAIN would create.
    VerdaloApplication app(argc, argv);
    tst_FastEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fastentry.moc"
