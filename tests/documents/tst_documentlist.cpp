// The document list of a window holding more documents than one page: every document listed in
// number order with its designed text wherever the user looks, Find selecting one far down,
// and a save or a nullification changing only its own entry.
#include "base/WaitPointer.h"
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "data/modDB.h"
#include "documents/ListedDocuments.h"
#include "documents/frmOR_CustomerOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/QueryPlans.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace DocumentTest;
using namespace MasterDataTest;

// Each slot gets a fresh database holding the 620 generated orders, so a save in one slot never
// shows in another.
class tst_DocumentList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void everyDocumentListedInOrder_data();
    void everyDocumentListedInOrder();
    void findSelectsADocumentFarDown();
    void findSortsAPageAlongAnIndex();
    void keysMoveAsInAList();
    void typedNumberGoesToIt();
    void databaseGoneKeepsTheShownDocument();
    void headWithoutLinesAddedMeanwhile_data();
    void headWithoutLinesAddedMeanwhile();
    void saveChangesItsOwnEntry_data();
    void saveChangesItsOwnEntry();
    void lookWaitsWhileBusy();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// 620 orders G0002…G1240; every 50th has no lines and is not listed, every 7th is nullified.
QString orders()
{
    QStringList heads, lines;
    for (int i = 1; i <= 620; ++i) {
        // The numbers step by two and are padded to four digits: i = 1 gives G0002 and i = 620
        // gives G1240, so odd numbers such as G0001 or G0011 never exist.
        const QString id = QStringLiteral("G%1").arg(i * 2, 4, 10, QLatin1Char('0'));
        // Active is 0 where i is a multiple of 7, so i = 7 makes G0014 nullified.
        heads << QStringLiteral("('%1', '2026-11-01 00:00:00', 'C001', %2)")
                     .arg(id)
                     .arg(int(i % 7 != 0));
        // The heads for i = 50, 100, … 600 get no line, twelve in all, which leaves 620 − 12 = 608
        // listed documents.
        if (i % 50 != 0)
            lines << QStringLiteral("('%1', 1, 'P001', 5, 3)").arg(id);
    }
    return QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, "
                          "Active) VALUES ") +
           heads.join(QLatin1Char(',')) +
           QStringLiteral("; INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, "
                          "MeasurementUnitID, Qty) VALUES ") +
           lines.join(QLatin1Char(',')) + QLatin1Char(';');
}

// What the list must read, worked out apart from the window.
QStringList expectedEntries()
{
    QStringList entries;
    const QStringList heads = StoredRows(
        QStringLiteral("SELECT H.Active, H.OrderID FROM OR_HeadCustomerOrder AS H WHERE EXISTS "
                       "(SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID) "
                       "ORDER BY H.OrderID"));
    // Each stored row reads as "Active:OrderID", so mid(2) drops the one-digit flag and its colon,
    // and a leading 0 adds the nullified mark: "0:G0014" becomes "G0014（作廢）".
    for (const QString &head : heads)
        entries << head.mid(2) + (head.startsWith(QLatin1Char('0')) ? QStringLiteral("（作廢）")
                                                                    : QString());
    return entries;
}

QStringList entriesRead(QWidget &window, const QList<int> &order)
{
    // Each row is asked for in the given order but stored at its own index, so the result compares
    // with expectedEntries whatever the reading order; rows far down can thus be asked for before
    // the rows above them.
    QAbstractItemModel *model = documentList(window)->model();
    QStringList entries(model->rowCount());
    for (int row : order)
        entries[row] = model->index(row, 0).data().toString();
    return entries;
}

} // namespace

void tst_DocumentList::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->exec(QStringLiteral(
                   "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES "
                   "('C001', '好市場', 5);"
                   "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES "
                   "('P001', '高麗菜', 5);") +
               orders());
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    // The default unit matches the unit 5 given to the customer, the product and every generated
    // line.
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_DocumentList::everyDocumentListedInOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("front to back") << "forward";
    QTest::newRow("back to front") << "backward";
    QTest::newRow("middle, then the ends") << "middle";
}

void tst_DocumentList::everyDocumentListedInOrder()
{
    QFETCH(QString, order);
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    const QStringList expected = expectedEntries();
    // The count is 620 heads minus the twelve without lines.
    QCOMPARE(expected.size(), 608);
    QCOMPARE(documentList(window)->model()->rowCount(), expected.size());
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("（瀏覽模式／共 608 張單據）")));
    // On opening, the window shows the first document in number order.
    QCOMPARE(currentEntry(window), QStringLiteral("G0002"));

    QList<int> rows;
    for (int row = 0; row < expected.size(); ++row)
        rows << row;
    if (order == QLatin1String("backward"))
        std::reverse(rows.begin(), rows.end());
    if (order == QLatin1String("middle"))
        std::rotate(rows.begin(), rows.begin() + 300, rows.end());
    QCOMPARE(entriesRead(window, rows), expected);
    QVERIFY(responders.reports.isEmpty());
}

void tst_DocumentList::findSelectsADocumentFarDown()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    {
        // The answer is held only while Find runs inside this block, and the Find picker answers
        // with G1166.
        PickerAnswer answer({QStringLiteral("G1166")});
        button(window, "Find")->trigger();
    }
    QCOMPARE(window.orderID(), QStringLiteral("G1166"));
    QCOMPARE(currentEntry(window), QStringLiteral("G1166"));
    // G1166 is i = 583, not a multiple of 7, so its entry carries no mark; eleven heads below it
    // lack lines, so it sits at row 582 − 11 = 571.
    QCOMPARE(documentList(window)->currentIndex().row(), expectedEntries().indexOf("G1166"));
    QCOMPARE(grid(window)->textMatrix(1, 0), QStringLiteral("P001"));
    QVERIFY(responders.reports.isEmpty());
}

// Sorting Find's list by any column reads one page along an index, however many documents
// there are (on the file with five years' statistics); Enter then takes the document under the
// row.
void tst_DocumentList::findSortsAPageAlongAnIndex()
{
    // Each note becomes 'n' followed by the number modulo 9, and NULLIF turns 'n0' into NULL, so
    // G0002 gets 'n2' and G0018 gets NULL, giving the note column repeats and NULLs to sort.
    m_db->exec(QStringLiteral("UPDATE OR_HeadCustomerOrder SET Note = "
                              "NULLIF('n' || (CAST(substr(OrderID, 2) AS INTEGER) % 9), 'n0');"));
    // On SQLite the gathered statistics are replaced with counts for a table of 165249 heads,
    // where the first figure is the row count and the later ones are the rows per key prefix, so
    // the planner picks plans as it would on a large file.
    if (!m_db->onServer())
        m_db->exec(QStringLiteral(
            "ANALYZE; DELETE FROM sqlite_stat1; INSERT INTO sqlite_stat1 VALUES "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_Nullified', '165249 82625 1'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_Note', '165249 16000 1'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_OrderID_Active', '165249 1 1'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_Open', '115 2 1'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_IsCompleteOutOrder', '165249 "
            "82625'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_OutOrderID', '165249 1'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_OrderDate', '165249 106'), "
            "('OR_HeadCustomerOrder', 'IX_OR_HeadCustomerOrder_CustomerID_OrderDate', '165249 827 "
            "2'), "
            "('OR_HeadCustomerOrder', 'sqlite_autoindex_OR_HeadCustomerOrder_1', '165249 1'), "
            "('BF_Customer', 'IX_BF_Customer_CustomerName', '200 1'), "
            "('BF_Customer', 'sqlite_autoindex_BF_Customer_1', '200 1');"));
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("find.sql"));
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    QString underRow;
    // The Find button runs the picker modally, so this timer fires inside the picker's loop while
    // the picker is the active modal widget.
    QTimer::singleShot(50, [&] {
        QWidget *picker = QApplication::activeModalWidget();
        auto *list = picker->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        // Tracing starts only after the picker has opened, so only the statements for sorting and
        // paging are checked below.
        SqlTrace::setPath(trace);
        // Column 0 is not sorted; each header click is sent to the child widget under the centre
        // of the heading cell, in that widget's own coordinates.
        for (int col = 1; col < list->cols(); ++col) {
            for (int click = 0; click < 2; ++click) { // ascending, then descending
                const QPoint at = list->cellRect(0, col).center();
                QWidget *header = list->childAt(at);
                QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(list, at));
            }
            // Moving to the last row read so far makes the list fetch its next page under the
            // current order.
            list->setCurrentCell(list->rows() - 1, 0); // reading on
        }
        SqlTrace::setPath({});
        // Tracing has stopped, and the number under row 5 is kept so the document Enter loads can
        // be checked against it.
        list->setCurrentCell(5, 0);
        underRow = list->textMatrix(5, 0);
        QTest::keyClick(picker, Qt::Key_Return);
    });
    button(window, "Find")->trigger();
    QCOMPARE(window.orderID(), underRow);
    // Only the first five characters are compared, since a nullified entry carries a mark after
    // its number.
    QCOMPARE(currentEntry(window).left(5), underRow);

    const QStringList pages = QueryPlans::tracedStatements(trace);
    for (const QString &sql : pages) {
        // On a server the plan comes from the server itself and must not sort every row to produce
        // one page.
        if (m_db->onServer()) {
            const QVector<QueryPlans::Step> plan = QueryPlans::serverPlan(m_db->connectString(), sql);
            QVERIFY2(!QueryPlans::sortsEveryRowForAPage(plan),
                     qPrintable(sql + QLatin1Char('\n') + QueryPlans::planText(plan)));
            continue;
        }
        // Rows are put in order as a whole only where an index searched them out.
        const QVector<QueryPlans::Step> plan = QueryPlans::plan(m_db->path(), sql);
        // Plan steps are grouped by parent, so each level is checked on its own: a temporary sort
        // tree is allowed at a level only when no step at that level is a full SCAN, for example
        // when the rows come from a SEARCH using an index.
        QHash<int, QStringList> levels;
        for (const QueryPlans::Step &step : plan)
            levels[step.parent] << step.detail;
        for (const QStringList &level : std::as_const(levels))
            QVERIFY2(!level.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")) ||
                         level.filter(QRegularExpression(QStringLiteral("^SCAN "))).isEmpty(),
                     qPrintable(sql + QLatin1Char('\n') + QueryPlans::planText(plan)));
    }
    // Each of the six sorted columns gives at least two first pages and a further page.
    QVERIFY(pages.size() >= 12); // two first pages and reading on, for each column
    QVERIFY(responders.reports.isEmpty());
}

// The clerk walks the list by keys: each key loads the document it lands on; Tab leaves.
void tst_DocumentList::keysMoveAsInAList()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    const QStringList expected = expectedEntries();
    QAbstractItemView *list = documentList(window);
    list->setFocus();
    // End lands on the last row 607, Up on 606, Home on 0 and Down on 1.
    const struct
    {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_End, 607}, {Qt::Key_Up, 606}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}};
    for (const auto &step : steps) {
        QTest::keyClick(list, step.key);
        QCOMPARE(currentEntry(window), expected.at(step.row));
        // The entry may carry the nullified mark after the number, so the loaded order's number
        // only has to begin it.
        QVERIFY(expected.at(step.row).startsWith(window.orderID()));
    }
    QTest::keyClick(list, Qt::Key_PageDown);
    // From row 1, PageDown has to move more than one page's worth of rows.
    QVERIFY(list->currentIndex().row() > 5);
    QCOMPARE(currentEntry(window), expected.at(list->currentIndex().row()));
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    QVERIFY(responders.reports.isEmpty());
}

// A number typed in the list goes to that document, far beyond the pages read so far; a number
// typed after a pause starts afresh.
void tst_DocumentList::typedNumberGoesToIt()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    QAbstractItemView *list = documentList(window);
    list->setFocus();
    // The lower-case "g" still lands on G1166, so typed numbers are matched without regard to
    // case.
    QTest::keyClicks(list, QStringLiteral("g1166"));
    QCOMPARE(currentEntry(window), QStringLiteral("G1166"));
    QCOMPARE(window.orderID(), QStringLiteral("G1166"));
    // Waiting past the keyboard input interval makes the next keys start a new search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(list, QStringLiteral("G0011")); // none: the nearest typed so far stays
    // "G001" already lands on G0010, and the final "1" finds no G0011, so G0010 stays current.
    QCOMPARE(currentEntry(window), QStringLiteral("G0010"));
    QVERIFY(responders.reports.isEmpty());
}

// The database goes while the window is open: moving in the list and saving say so once,
// and the window goes on showing, listing and naming the document it shows.
void tst_DocumentList::databaseGoneKeepsTheShownDocument()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    QAbstractItemView *list = documentList(window);
    list->setFocus();
    QCOMPARE(window.orderID(), QStringLiteral("G0002"));
    // From here on the database cannot be reached.
    m_db->setReachable(false);
    QTest::keyClick(list, Qt::Key_Down);
    // Moving down gives one message, and the list and the window stay on G0002.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(currentEntry(window), QStringLiteral("G0002"));
    QCOMPARE(window.orderID(), QStringLiteral("G0002"));
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("客戶訂購單：G0002")));
    press(window, Qt::Key_F2);
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("客戶訂購單：G0002（修改模式）")));
    press(window, Qt::Key_S, Qt::ControlModifier);
    // The second message has the same title as the first, so saving reported only the lost
    // database.
    QCOMPARE(responders.boxes.size(), 2); // the database out of reach, and nothing more
    QCOMPARE(responders.boxes.last().title, responders.boxes.first().title);
    QVERIFY(window.isEditing());
    press(window, Qt::Key_Escape);
    // A new document would take its date from the server: one message, nothing started.
    const qsizetype boxes = responders.boxes.size();
    // The boxes counted before Ctrl+N show that starting a new document adds exactly one message.
    press(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), boxes + 1);
    QVERIFY(!window.isEditing());
}

void tst_DocumentList::headWithoutLinesAddedMeanwhile_data()
{
    QTest::addColumn<QString>("number");
    // G0001 sorts before the first listed order G0002, and G9999 after the last, G1240.
    QTest::newRow("among those looked through") << "G0001";
    QTest::newRow("after them") << "G9999";
}

// Another program adds a head without lines while the program runs: the next window leaves it out.
void tst_DocumentList::headWithoutLinesAddedMeanwhile()
{
    QFETCH(QString, number);
    // The twelve heads without lines are deleted, so the first window has none to find.
    m_db->exec(QStringLiteral("DELETE FROM OR_HeadCustomerOrder WHERE NOT EXISTS (SELECT 1 FROM "
                              "OR_DetailCustomerOrder AS D WHERE D.OrderID = OR_HeadCustomerOrder.OrderID);"));
    Responders responders;
    {
        frmOR_CustomerOrder window;
        QVERIFY(showActive(window));
        // The look for heads without lines has to finish before the window is closed.
        QTRY_VERIFY(!window.findChild<ListedDocuments *>()->looking());
        QCOMPARE(window.orderCount(), 608);
    }
    // The head is added only after the first window has closed, with no line behind it.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) "
                              "VALUES ('") + number + QStringLiteral("', '2026-11-01 00:00:00', 'C001', 1);"));
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    // The count may settle only once the look has ended, so it is retried until it reads 608.
    QTRY_COMPARE(window.orderCount(), 608);
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("（瀏覽模式／共 608 張單據）")));
    QCOMPARE(documentList(window)->model()->rowCount(), 608);
    // G0002 stays first, so a G0001 head without lines is not listed.
    QCOMPARE(documentList(window)->model()->index(0, 0).data().toString(), QStringLiteral("G0002"));
    QVERIFY(responders.reports.isEmpty());
}

void tst_DocumentList::saveChangesItsOwnEntry_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("numberedAfter"); // documents whose numbers sort after a new one
    // A new document adds one to 608, and with the five ZZ documents 608 + 5 + 1 = 614.
    QTest::newRow("unchanged save") << "save" << "G1166" << 608 << 0;
    QTest::newRow("nullified") << "nullify" << "G1166（作廢）" << 608 << 0;
    QTest::newRow("new document") << "add" << QString() << 609 << 0;
    QTest::newRow("new document among later ones") << "add" << QString() << 614 << 5;
}

void tst_DocumentList::saveChangesItsOwnEntry()
{
    QFETCH(QString, action);
    QFETCH(QString, entry);
    QFETCH(int, count);
    QFETCH(int, numberedAfter);
    // ZZ numbers sort after every G number, and each gets a line, so each is listed.
    for (int i = 1; i <= numberedAfter; ++i)
        m_db->exec(QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, "
                                  "CustomerID, Active) VALUES ('ZZ%1', '2026-11-01 00:00:00', "
                                  "'C001', 1); INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, "
                                  "ProductID, MeasurementUnitID, Qty) VALUES ('ZZ%1', 1, 'P001', 5, 3);")
                       .arg(i));
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    {
        PickerAnswer answer({QStringLiteral("G1166")});
        button(window, "Find")->trigger();
    }
    // The last entries are shown before the change, so that a stale entry would be seen.
    documentList(window)->scrollToBottom();
    if (action == QLatin1String("save")) {
        press(window, Qt::Key_F2);
        press(window, Qt::Key_S, Qt::ControlModifier);
    } else if (action == QLatin1String("nullify")) {
        button(window, "Nullify")->trigger();
    } else {
        addNew(window, QStringLiteral("C001"));
        keyOnGrid(window, 1, 0, Qt::Key_P);
        QLineEdit *code = box(window, "txtBuffProductID");
        QTest::keyClicks(code, QStringLiteral("001"));
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClick(grid(window), Qt::Key_Return);
        QLineEdit *quantity = box(window, "txtBuffQty");
        QTest::keyClicks(quantity, QStringLiteral("2"));
        QTest::keyClick(quantity, Qt::Key_Return);
        press(window, Qt::Key_S, Qt::ControlModifier);
        // The new document's number is only known after the save, so the expected entry is taken
        // from the window.
        entry = window.orderID();
    }
    QVERIFY(!window.isEditing());
    QCOMPARE(currentEntry(window), entry);
    QCOMPARE(window.orderCount(), count);
    const QStringList expected = expectedEntries();
    QCOMPARE(expected.size(), count);
    // The current row is the changed document's own position among all listed entries.
    QCOMPARE(documentList(window)->currentIndex().row(), expected.indexOf(entry));
    QList<int> rows;
    // Reading from the last row back makes the entries that were scrolled into view before the
    // change be read first.
    for (int row = count - 1; row >= 0; --row)
        rows << row;
    QCOMPARE(entriesRead(window, rows), expected);
    QVERIFY(responders.reports.isEmpty());
}

// Long work repaints its progress in passing, perhaps in the middle of a statement: the look
// for heads without lines runs no statement of its own until the program is idle again.
void tst_DocumentList::lookWaitsWhileBusy()
{
    Responders responders;
    frmOR_CustomerOrder window;
    {
        // While the busy pointer is held the program counts as busy, so the look has to stay
        // pending.
        const modUI::BusyPointer busy;
        QVERIFY(showActive(window));
        QTest::qWait(200);
        // After 200 ms the look is still unfinished, because it ran no statement of its own while
        // the pointer was held.
        QVERIFY(window.findChild<ListedDocuments *>()->looking());
    }
    // Once the pointer is released, the look ends by itself and the count comes to 608.
    QTRY_VERIFY(!window.findChild<ListedDocuments *>()->looking());
    QCOMPARE(window.orderCount(), 608);
}

QTEST_MAIN(tst_DocumentList)
#include "tst_documentlist.moc"
