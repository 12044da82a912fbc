/*
 * Pastes each hostile text into each listed box of the master-data windows and saves it, checking
 * that the row is stored as shown or refused with a message box. The data rows are the cross
 * product of targets and HostileTexts, and each passes its target's index so the test can look the
 * target up again. Each row opens the window from the main frame's menu, presses Insert, gives the
 * required boxes plain values, pastes, and saves with Ctrl+S. It then compares row counts across
 * Tables and the column's values before and after. main builds VerdaloApplication itself instead
 * of using QTEST_MAIN.
 */
#include "app/VerdaloApplication.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/SqlText.h"
#include "data/modDB.h"
#include "tests/support/HostileTexts.h"
#include "tests/support/Paste.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

// Hostile text pasted into the boxes of the master-data windows: stored exactly as the box
// shows it, or refused with a message; no statement breaks and no other row changes.
class tst_HostileInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pastedAndSaved_data();
    void pastedAndSaved();
};

namespace {

// One box to attack: the menu action that opens its window, the table and column the save writes,
// and other boxes given plain values first, in listed order.
struct Target
{
    const char *menuItem;
    const char *table;
    const char *box;     // the box the text is pasted into
    const char *column;  // the column it is stored in
    QList<QPair<const char *, QString>> required; // boxes filled with plain values first
};

const QList<Target> &targets()
{
    static const QList<Target> list = {
        {"mnuBC_ProductCategory", "BC_ProductCategory", "txtProductCategoryName", "ProductCategoryName", {}},
        {"mnuBC_ProductCategory", "BC_ProductCategory", "txtNote", "Note", {{"txtProductCategoryName", "類別"}}},
        {"mnuBC_OrderItemNote", "BC_OrderItemNote", "txtOrderItemNote", "OrderItemNote", {}},
        {"mnuBF_SelfCompanyTitle", "BF_SelfCompanyTitle", "txtCompanyName", "CompanyName", {}},
        {"mnuBF_SelfCompanyTitle", "BF_SelfCompanyTitle", "txtAddressCompany", "AddressCompany", {{"txtCompanyName", "公司"}}},
        {"mnuBF_Supplier", "BF_Supplier", "txtSupplierName", "SupplierName", {{"txtSupplierID", "S901"}}},
        {"mnuBF_Supplier", "BF_Supplier", "txtSupplierID", "SupplierID", {{"txtSupplierName", "廠商"}}},
        {"mnuBF_Customer", "BF_Customer", "txtCustomerName", "CustomerName", {{"txtCustomerID", "C901"}}},
        {"mnuBF_Customer", "BF_Customer", "txtNote", "Note", {{"txtCustomerID", "C902"}, {"txtCustomerName", "客戶"}}},
        {"mnuBF_Product", "BF_Product", "txtProductName", "ProductName", {{"txtProductID", "V901"}}},
        {"mnuBF_Product", "BF_Product", "txtProductID", "ProductID", {{"txtProductName", "產品"}}},
    };
    return list;
}

// Every table whose row count is compared before and after the save, including tables no target
// writes, so a change anywhere else shows up.
const QStringList Tables = {"BC_ProductCategory", "BC_OrderItemNote", "BF_SelfCompanyTitle", "BF_Supplier",
                            "BF_Customer", "BF_Product", "BC_MeasurementUnit", "BF_User", "SS_SystemSetting"};

int countRows(const QString &table)
{
    return modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [") + table + QStringLiteral("]"));
}

QMap<QString, int> counts()
{
    QMap<QString, int> result;
    for (const QString &table : Tables)
        result.insert(table, countRows(table));
    return result;
}

} // namespace

void tst_HostileInput::pastedAndSaved_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, QString>> texts = HostileTexts();
    for (int t = 0; t < targets().size(); ++t)
        for (const auto &text : texts)
            QTest::addRow("%s %s: %s", targets().at(t).menuItem + 3, targets().at(t).box, text.first) << t << text.second;
}

void tst_HostileInput::pastedAndSaved()
{
    QFETCH(int, target);
    QFETCH(QString, text);
    const Target &t = targets().at(target);
    TestDatabase db;
    // Seeds a supplier and a product so their tables start with a row, and the new value found
    // below must be told apart from one already stored.
    db.exec(QStringLiteral("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '綠野農場');"
                           "INSERT INTO BF_Product (ProductID, ProductName, SupplierID) VALUES ('V001', '高麗菜', 'S001');"));
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    Responders responders;
    frmAP_Main frame;
    frame.show();
    frame.menuBar()->findChild<QAction *>(QLatin1String(t.menuItem))->trigger();
    QWidget *window = frame.workspace()->activeSubWindow()->widget();
    // Counts and stored values are taken after the window opens and before Insert, so only the
    // save is measured.
    const QMap<QString, int> before = counts();
    const QString values = QStringLiteral("SELECT ") + QLatin1String(t.column) + QStringLiteral(" FROM [")
                           + QLatin1String(t.table) + QStringLiteral("]");
    const QStringList valuesBefore = StoredRows(values);
    QTest::keyClick(window, Qt::Key_Insert);
    for (const auto &fill : t.required)
        window->findChild<QLineEdit *>(QLatin1String(fill.first))->setText(fill.second);
    auto *box = window->findChild<QLineEdit *>(QLatin1String(t.box));
    QVERIFY(box);
    PasteInto(box, text);
    const QString shown = box->text();
    // The box must already show text that CleanText leaves unchanged. For boxes whose name ends in
    // ID, the loop below also rejects surrogate halves and the characters ' % [ ;.
    QVERIFY2(modDB::CleanText(shown) == shown, "the box shows what no statement can store");
    // Codes make document numbers: only what could be typed, whatever was pasted.
    if (QByteArray(t.box).endsWith("ID"))
        for (QChar c : shown)
            QVERIFY2(!c.isSurrogate() && !QStringLiteral("'%[;").contains(c), qPrintable(shown));
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    // A save that raises an exception report fails the row, and the failure names the first
    // report.
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));

    const QMap<QString, int> after = counts();
    for (const QString &table : Tables)
        if (table != QLatin1String(t.table))
            QCOMPARE(after.value(table), before.value(table));
    const int added = after.value(QLatin1String(t.table)) - before.value(QLatin1String(t.table));
    // No new row counts as a refusal, which passes only if a message box was shown.
    if (added == 0) {
        QVERIFY2(!responders.boxes.isEmpty(), "refused without a word");
        return;
    }
    QCOMPARE(added, 1);
    // The new row's value: what the table holds beyond what it held before.
    QStringList newValues = StoredRows(values);
    // removeOne takes out one occurrence per old value, so duplicates still count: old values A, B
    // against new values A, B, A leave exactly one A.
    for (const QString &value : valuesBefore)
        newValues.removeOne(value);
    QCOMPARE(newValues.size(), 1);
    // For example, a pasted "  s9x " may be stored as "  s9x ", "s9x" or "S9X". Anything else
    // fails, with both forms printed.
    const QString stored = newValues.first();
    // Codes and names may be stored trimmed or in capitals, as the window always stores them.
    QVERIFY2(stored == shown || stored == shown.trimmed() || stored == shown.trimmed().toUpper(),
             qPrintable(QStringLiteral("shown [%1] stored [%2]").arg(shown, stored)));
}

int main(int argc, char *argv[])
{
    VerdaloApplication app(argc, argv);
    tst_HostileInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostileinput.moc"
