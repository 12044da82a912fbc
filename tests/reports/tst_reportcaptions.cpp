// Report windows opened from the main window's menu: the caption before a run, and the
// export named after the caption as designed.
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

// Opens three report windows through the main window's menu actions, one data row each. It checks
// the caption before a run and that the title still starts with it after F5. It also checks that
// the export's file name, its sheet name and its cell A1 all carry that caption. init fills a
// database with one order, one sale and one stock receipt for a single customer, supplier and
// product. It also sets a login ID and the supplier-ID length and makes a fresh export directory.
// Because the directory is remade for every data row, each row finds exactly its own workbook.
class tst_ReportCaptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void openedFromTheMenu_data();
    void openedFromTheMenu();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Held by pointer so that init can replace it with an empty directory before every data row.
    std::unique_ptr<QTemporaryDir> m_exports;
};

void tst_ReportCaptions::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '西螺菜農');"
        "INSERT INTO BF_Customer (CustomerID, CustomerName, CustomerNameShort) VALUES "
        "('C001', '好市場', '好市');"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID) VALUES "
        "('P002', '香蕉', 'S001', 10);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES "
        "('G1', '2026-12-01 00:00:00', 'C001');"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES ('G1', 1, 'P002', 10, 2);"
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
        "('Q1', '2026-12-05 00:00:00', 'C001', 1);"
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price) VALUES ('Q1', 1, 'P002', 10, 2, 500);"
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES "
        "('K1', '2026-12-02 00:00:00', 'S001', 1);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES ('K1', 1, 'P002', 10, 3, 400);"));
    modMain::IdUserLogin = QStringLiteral("ANNA");
    // The supplier ID S001 is four characters long, matching this fixed length.
    modMain::FixedLengthSupplierID = 4;
    m_exports = std::make_unique<QTemporaryDir>();
    qputenv("VERDALO_EXPORT_DIR", m_exports->path().toUtf8());
}

void tst_ReportCaptions::openedFromTheMenu_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("supplier");
    // Only the order analysis gets a supplier ID, since with an empty supplier box it lists
    // nothing.
    QTest::newRow("order analysis") << "mnuRP_SupplierInCustomerOrderi"
                                    << QStringLiteral("供應廠商產品訂購分析表") << "S001";
    QTest::newRow("receivables") << "mnuPB_CustomerOutOrder"
                                 << QStringLiteral("客戶應收結帳查詢") << "";
    QTest::newRow("payables") << "mnuPB_SupplierInStock" << QStringLiteral("供應商結帳查詢")
                              << "";
}

void tst_ReportCaptions::openedFromTheMenu()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, caption);
    QFETCH(QString, supplier);
    Responders responders;
    frmAP_Main frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.menuBar()->findChild<QAction *>(menuItem)->trigger();
    // The menu action opens the report as the active subwindow of the frame's workspace.
    QWidget *window = frame.workspace()->activeSubWindow()->widget();
    QCOMPARE(window->windowTitle(), caption);

    if (!supplier.isEmpty())
        window->findChild<QLineEdit *>(QStringLiteral("txtSupplierID"))->setText(supplier);
    // The key goes straight to the report widget rather than through the frame.
    QTest::keyClick(window, Qt::Key_F5);
    // After the run the title keeps the caption and may add more text after it.
    QVERIFY(window->windowTitle().startsWith(caption));
    window->findChild<QAction *>(QStringLiteral("Export"))->trigger();
    const QStringList files = QDir(m_exports->path()).entryList({QStringLiteral("*.xlsx")});
    QCOMPARE(files.size(), 1);
    // The file name is the caption, an underscore, then more text.
    QVERIFY2(files.first().startsWith(caption + QLatin1Char('_')), qPrintable(files.first()));
    const QString path = m_exports->filePath(files.first());
    // The workbook defines a sheet named exactly the caption, and cell A1 holds the caption.
    QVERIFY(WorkbookPart(path, QStringLiteral("xl/workbook.xml"))
                .contains(QStringLiteral("name=\"") + caption + QLatin1Char('"')));
    QCOMPARE(WorkbookCells(path).cell(QStringLiteral("A1")).value, caption);
    QVERIFY(responders.reports.isEmpty());
}

QTEST_MAIN(tst_ReportCaptions)
#include "tst_reportcaptions.moc"
