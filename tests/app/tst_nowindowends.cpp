/*
 * Drives the main frame against a database that is either emptied of its tables or held locked by
 * a second connection, and checks that the program survives. everyWindowSurvives opens each menu
 * window through a queued action trigger, then fires its enabled toolbar actions and a fixed list
 * of keys. Meanwhile ModalExerciser presses the same keys in every modal dialog that comes up and
 * then closes it. The Responders object collects the message boxes and reports that the checks
 * read. The busy-save tests lock the database partway through a save, answer the busy question
 * through a message-box responder, and check the kept edit, the stored record and the busy
 * pointer. Engine::setLockWait is shortened for each scenario and set back to 5000 at its end.
 */
#include "app/VerdaloApplication.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "base/FreeLater.h"
#include "base/WaitPointer.h"
#include "ui/MsgBoxWindow.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

// A database that fails under every window must give messages and reports, never end the program.
class tst_NoWindowEnds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWindowSurvives_data();
    void everyWindowSurvives();
    void busySaveKeepsTheEdit();
    void retryAfterBusyShowsTheSavedRecord();
    void busyPointerEndsWithTheQuestion();
};

namespace {

// Gives the windows something to list and look up before the database is broken: one supplier, one
// customer, one category, one product that refers to that supplier and category 1, and one item
// note.
const char *const Fixture = R"(
INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID, PaymentTypeID) VALUES ('S001', '綠野農場', 5, 1);
INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID, PaymentTypeID) VALUES ('C001', '好吃餐廳', 5, 1);
INSERT INTO BC_ProductCategory (ProductCategoryName, SortOrder) VALUES ('葉菜類', 100);
INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, SupplierID, ProductCategoryID, Price, Cost)
    VALUES ('V001', '高麗菜', 5, 'S001', 1, 30, 20);
INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder) VALUES ('去頭', 100);
)";

// Keys a clerk presses that read or write.
const QList<QKeySequence> Keys = {
    QKeySequence(Qt::Key_F5),   QKeySequence(Qt::Key_Insert),          QKeySequence(Qt::Key_F2),
    QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Delete),
    QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::Key_Escape),
};

// Sends only the first key combination of the sequence, with its modifiers. Every entry in Keys
// holds a single combination. A null target, such as a window that closed itself on an earlier
// key, is skipped.
void press(QWidget *target, const QKeySequence &key)
{
    if (!target)
        return;
    const QKeyCombination combination = key[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

// Presses the keys in each modal window as it appears, then closes it.
class ModalExerciser : public QObject
{
public:
    // Polling on a 20 ms timer is needed because a modal dialog runs its own event loop and the
    // code that opened it is blocked until it returns. Only an event delivered inside that loop,
    // like this timer, can reach the dialog.
    ModalExerciser() { startTimer(20); }

private:
    void timerEvent(QTimerEvent *) override
    {
        // The QPointer turns null if a key press closes and deletes the dialog, which is why modal
        // is checked again before each key and before the close.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A dialog already driven that is still the active modal on a later tick only gets closed,
        // so each dialog goes through the key list at most once.
        if (m_seen.contains(modal)) {
            modal->close();
            return;
        }
        // Recorded before any key is pressed, so a dialog that survives its keys and stays up is
        // closed on the next tick instead of being exercised again.
        m_seen << modal;
        for (const QKeySequence &key : Keys)
            if (modal)
                press(modal->focusWidget() ? modal->focusWidget() : modal.data(), key);
        if (modal)
            modal->close();
    }

    // Dialogs already driven. Entries turn null once their dialog is deleted.
    QList<QPointer<QWidget>> m_seen;
};

// Runs an action as a click would: through the event loop, where a user's click arrives.
void triggerQueued(QAction *action)
{
    // Queued, so the trigger runs from the event loop that qWait spins, the same path a real click
    // takes. Any modal the action opens therefore runs inside that loop, where ModalExerciser's
    // timer can reach it.
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    QTest::qWait(30);
}

// With "locked", the open connection and its transaction stay in holder, so the lock lasts until
// the caller resets holder. With any other value, every table and view is dropped, and the
// connection is closed and freed, leaving holder empty.
void breakDatabase(const TestDatabase &db, const QString &how, std::unique_ptr<Connection> &holder)
{
    holder = std::make_unique<Connection>();
    holder->open(db.connectString());
    if (how == QLatin1String("locked")) {
        // Another workstation in the middle of a save: reads go on, writes wait and give up.
        if (db.onServer()) {
            // The server locks rows, not the file: every table held as the file's lock holds it.
            holder->beginTransaction();
            // On the server, all table names in the current schema are collected and locked in one
            // statement inside the transaction just begun. EXCLUSIVE mode still lets plain reads
            // through but blocks other writers until that transaction ends.
            const ResultTable tables = holder->query(
                QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"));
            QStringList names;
            // The query has one column, so each cell of the flat cells list is one table name.
            for (const QVariant &name : tables.cells)
                names << name.toString();
            holder->executeScript(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))));
        } else {
            // In SQLite, BEGIN IMMEDIATE takes the write lock and the no-op UPDATE gives the open
            // transaction a change to hold. Other connections can still read, but their writes
            // wait out the lock wait and fail.
            holder->executeScript(QStringLiteral("BEGIN IMMEDIATE; UPDATE SS_SystemSetting SET ID = ID;"));
        }
        return;
    }
    // The database stays reachable but has no tables left, so every query a window makes fails.
    if (db.onServer()) {
        holder->executeScript(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
    } else {
        // Views are listed before tables, because ORDER BY type DESC puts 'view' ahead of 'table',
        // so no table is dropped while a view still reads it. Names starting with sqlite are
        // skipped. The cells come back row after row with two columns, so row r has its type at
        // r*2 and its name at r*2+1; for example, row 1 reads cells 2 and 3.
        const ResultTable objects = holder->query(
            QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view','table') "
                           "AND name NOT LIKE 'sqlite%' ORDER BY type DESC"));
        QString drops;
        for (int row = 0; row < objects.rowCount(); ++row)
            drops += QStringLiteral("DROP %1 [%2];").arg(objects.cells.at(row * 2).toString(),
                                                         objects.cells.at(row * 2 + 1).toString());
        holder->executeScript(drops);
    }
    // The broken case needs no second connection afterwards, so it is closed and freed here.
    holder->close();
    holder.reset();
}

// A new item note "X" saved while another workstation holds the database, through the menu and
// the keys; the responder the caller set answers the busy question. The notes window.
QWidget *saveNoteWhileLocked(frmAP_Main &frame, const TestDatabase &db, std::unique_ptr<Connection> &holder)
{
    // The lock wait of 50 makes the blocked save give up quickly. The lock is taken only after the
    // new record has been started and "X" typed, so opening the notes window and entering insert
    // mode read from a free database.
    Engine::setLockWait(50);
    frame.show();
    triggerQueued(frame.menuBar()->findChild<QAction *>(QStringLiteral("mnuBC_OrderItemNote")));
    // The queued trigger has been delivered during qWait, so the active subwindow is the notes
    // window that was just opened.
    QWidget *window = frame.workspace()->activeSubWindow()->widget();
    QTest::keyClick(window, Qt::Key_Insert);
    auto *note = window->findChild<QLineEdit *>(QStringLiteral("txtOrderItemNote"));
    QTest::keyClicks(note, QStringLiteral("X"));
    breakDatabase(db, QStringLiteral("locked"), holder);
    QTest::keyClick(note, Qt::Key_S, Qt::ControlModifier);
    // Clears the caller's responder once Ctrl+S has returned. The callers' lambdas capture their
    // locals by reference, so they must not be called after the test is done.
    modUI::SetMsgBoxResponder({});
    Engine::setLockWait(5000);
    return window;
}

} // namespace

// Crosses the 23 menu items with both ways of breaking, giving 46 rows named like "locked
// mnuBF_Product", with all "broken" rows first.
void tst_NoWindowEnds::everyWindowSurvives_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("menuItem");
    const QStringList items = {
        "mnuBC_OrderItemNote", "mnuBC_MeasurementUnit", "mnuBC_ProductCategory", "mnuBF_SelfCompanyTitle",
        "mnuBF_Supplier", "mnuBF_Customer", "mnuBF_Product", "mnuBF_ProductPriceList",
        "mnuOR_CustomerQuote", "mnuOR_CustomerOrder", "mnuOR_InStock", "mnuOR_OutOrder",
        "mnuOR_StockTaking", "mnuRP_StockCompany", "mnuRP_SupplierInCustomerOrderi",
        "mnuRP_CustomerOrderInSupplier", "mnuPB_SupplierInStock", "mnuPB_CustomerOutOrder",
        "mnuSU_UnitQtyCalculate", "mnuSS_SystemSetting", "mnuSS_SettingClient", "mnuSS_User",
        "mnuSS_PermissionFormTree"};
    for (const char *how : {"broken", "locked"})
        for (const QString &item : items)
            QTest::addRow("%s %s", how, qPrintable(item)) << QString::fromLatin1(how) << item;
}

void tst_NoWindowEnds::everyWindowSurvives()
{
    QFETCH(QString, how);
    QFETCH(QString, menuItem);
    // Each row gets a fresh database with the fixture, a SUPERVISOR login, and a short lock wait
    // so that, in locked rows, each blocked write gives up quickly.
    TestDatabase db;
    db.exec(QString::fromUtf8(Fixture));
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    Engine::setLockWait(20);
    Responders responders;
    ModalExerciser exerciser;
    // The frame is held in a QPointer so the QVERIFY checks catch the frame having been deleted.
    QPointer<frmAP_Main> frame = new frmAP_Main;
    frame->show();
    std::unique_ptr<Connection> holder;
    // The database is broken only after the frame is up, so only the window opened next meets the
    // failure.
    breakDatabase(db, how, holder);

    triggerQueued(frame->menuBar()->findChild<QAction *>(menuItem));
    QVERIFY(frame);
    // When the menu item leaves no active MDI child, only the checks after this block run.
    if (QMdiSubWindow *child = frame->workspace()->activeSubWindow()) {
        QPointer<QWidget> window = child->widget();
        // Toolbar actions are triggered in order, each one queued. Quit is skipped so the window
        // stays open for the keys. The window is checked again before each action because an
        // earlier action may have deleted it.
        if (auto *toolbar = window->findChild<QToolBar *>())
            for (QAction *action : toolbar->actions())
                if (window && action->isEnabled() && action->isVisible()
                    && action->objectName() != QLatin1String("Quit"))
                    triggerQueued(action);
        // Each key goes to the focused widget, or to the window itself. The loop stops as soon as
        // a key has closed the window.
        for (const QKeySequence &key : Keys) {
            if (!window)
                break;
            press(window->focusWidget() ? window->focusWidget() : window.data(), key);
            QTest::qWait(10);
        }
    }
    QVERIFY(frame);
    // Each failure is reported by the procedure it hit, not by the last safety net.
    const QRegularExpression escaped(QStringLiteral("\\.(MetaCall|KeyPress|MouseButtonRelease)\r"));
    for (const QString &report : responders.reports)
        QVERIFY2(!report.contains(escaped), qPrintable(report));
    // In broken rows, except for the two items named, the failure must have reached the user as at
    // least one report or message box. The two named items get no such check.
    if (how == QLatin1String("broken") && menuItem != QLatin1String("mnuSU_UnitQtyCalculate")
        && menuItem != QLatin1String("mnuSS_SettingClient"))
        QVERIFY2(!responders.reports.isEmpty() || !responders.boxes.isEmpty(), "the failure was not shown");
    // A window with this name can stay open as its own top-level window, so it is closed here
    // along with the frame.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSU_UnitQtyCalculate"))
            w->close();
    delete frame;
    holder.reset();
    Engine::setLockWait(5000);
}

// The first Ctrl+S meets the lock and must produce exactly one busy box and no report. The text
// and the new-record mark in the title must stay, showing the window is still in insert mode. Once
// holder is reset, the second Ctrl+S stores the category. A count of 1 then also shows that the
// first attempt stored nothing.
void tst_NoWindowEnds::busySaveKeepsTheEdit()
{
    TestDatabase db;
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    Engine::setLockWait(50);
    Responders responders;
    frmAP_Main frame;
    frame.show();
    triggerQueued(frame.menuBar()->findChild<QAction *>(QStringLiteral("mnuBC_ProductCategory")));
    QWidget *window = frame.workspace()->activeSubWindow()->widget();
    QTest::keyClick(window, Qt::Key_Insert);
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("txtProductCategoryName"));
    QVERIFY(name);
    name->setText(QStringLiteral("葉菜類"));
    std::unique_ptr<Connection> holder;
    breakDatabase(db, QStringLiteral("locked"), holder);
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().title, QStringLiteral("資料庫忙碌中"));
    QVERIFY(responders.reports.isEmpty());
    QCOMPARE(name->text(), QStringLiteral("葉菜類")); // still on screen, still editing
    QVERIFY(window->windowTitle().contains(QStringLiteral("（新增模式）")));
    holder.reset(); // the other workstation is done
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory] WHERE ProductCategoryName = '葉菜類'")), 1);
    Engine::setLockWait(5000);
}

// Retry once the other workstation is done: the record is stored once and shown as stored.
void tst_NoWindowEnds::retryAfterBusyShowsTheSavedRecord()
{
    // The existing note takes the first ID, so the note "X" saved below is expected with ID 2 in
    // both the title and the label.
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder) VALUES ('新鮮', 1);"));
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    Responders responders;
    std::unique_ptr<Connection> holder;
    QStringList titles;
    // Every box title is recorded. For the busy question, the lock is released and Retry is
    // answered, so the save retried within the same Ctrl+S finds the database free. All other
    // boxes are answered OK.
    modUI::SetMsgBoxResponder([&](const modUI::MsgBoxRecord &box) {
        titles << box.title;
        if (box.title != QStringLiteral("資料庫忙碌中"))
            return int(modUI::AnswerOK);
        holder.reset(); // the other workstation is done
        return int(modUI::AnswerRetry);
    });
    frmAP_Main frame;
    QWidget *window = saveNoteWhileLocked(frame, db, holder);
    // The busy question must come first. A single stored row shows the retry saved the note once.
    // The browse-mode title "2 - X" and the ID label show the window reloaded the stored record.
    QCOMPARE(titles.first(), QStringLiteral("資料庫忙碌中"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_OrderItemNote] WHERE OrderItemNote = 'X'")), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("單據品項備註：2 - X（瀏覽模式）"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("sspOrderItemNoteID"))->text(), QStringLiteral("2"));
    QVERIFY(responders.reports.isEmpty());
}

// The busy database's question shows in a message box of its own: once it is answered and the
// record saved, no busy pointer is left behind, so idle work (freeing old grids) goes on.
void tst_NoWindowEnds::busyPointerEndsWithTheQuestion()
{
    TestDatabase db;
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    Responders responders;
    std::unique_ptr<Connection> holder;
    // Here the busy question goes to a real message box window. ShowMsgBoxWindow blocks, so the
    // single-shot timer fires inside that window's event loop and clicks the button whose text
    // starts with the retry label.
    modUI::SetMsgBoxResponder([&](const modUI::MsgBoxRecord &box) {
        if (box.title != QStringLiteral("資料庫忙碌中"))
            return int(modUI::AnswerOK);
        holder.reset(); // the other workstation is done
        QTimer::singleShot(20, [] {
            auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            for (QAbstractButton *button : question->buttons())
                if (button->text().startsWith(QStringLiteral("重試")))
                    button->click();
        });
        return modUI::ShowMsgBoxWindow(box);
    });
    frmAP_Main frame;
    saveNoteWhileLocked(frame, db, holder);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_OrderItemNote] WHERE OrderItemNote = 'X'")), 1);
    // Once the save has returned, no hourglass may remain. The 100000 values handed to FreeLater
    // must then all be freed; QTRY_COMPARE keeps the event loop running until Pending reaches 0 or
    // its timeout runs out.
    QVERIFY(!modUI::IsHourglass());
    FreeLater::Values(QVector<QVariant>(100000, QStringLiteral("x")));
    QTRY_COMPARE(FreeLater::Pending(), 0);
}

int main(int argc, char *argv[])
{
    // The application object is built before the test object so that the windows have an
    // application. qExec runs the slots in declaration order, with each _data function feeding the
    // test it belongs to.
    VerdaloApplication app(argc, argv);
    tst_NoWindowEnds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nowindowends.moc"
