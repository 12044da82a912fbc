/*
 * Drives the text-box editing rules of modUI through real key, paste and input-method events sent
 * to a small window of three linked boxes and a button. Each test builds an EditWindow, whose
 * constructor attaches a kind to each box and links it to the box before and after it, so Enter,
 * Tab, arrows and Backspace can be checked for moving focus along that chain. Data-driven tests
 * pair a box kind with the text typed and the text the box must end with. Tests that open the
 * supplier picker or the calendar close it from a single-shot timer, because the key click does
 * not return while the dialog's modal loop runs. init sets the unit separator before every test.
 */
#include "base/modMain.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"
#include "ui/frmAP_ModCalendar.h"
#include "ui/frmAP_ModSelectItem.h"

#include <QApplication>
#include <QClipboard>
#include <QToolTip>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// A window of three boxes and a button, as editing windows link them.
class EditWindow : public QWidget
{
public:
    // middleKind sets the rule of the middle box only; the outer boxes are always names, and
    // allowSeparator reaches the middle box alone.
    explicit EditWindow(int middleKind, bool allowSeparator = false)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"txtFirst", "txtMiddle", "txtLast"}) {
            auto *box = new QLineEdit(this);
            box->setObjectName(QLatin1String(name));
            layout->addWidget(box);
        }
        button = new QPushButton(QStringLiteral("確定"), this);
        layout->addWidget(button);
        // Each link list names the box before and the box after; the first box has none before it
        // and the last none after it.
        modUI::AttachTextBox(box("txtFirst"), modUI::KindName, {nullptr, box("txtMiddle")});
        modUI::AttachTextBox(box("txtMiddle"), middleKind, {box("txtFirst"), box("txtLast")}, allowSeparator);
        // The third entry is the control focus goes to when there is no next box, which
        // enterMovesOnAndSelects relies on.
        modUI::AttachTextBox(box("txtLast"), modUI::KindName, {box("txtMiddle"), nullptr, button});
        // The window is shown and exposed before focus is set, since focus changes and key clicks
        // need a visible window.
        show();
        (void)QTest::qWaitForWindowExposed(this);
        // Tests start in the middle box, so both neighbours are there to move to.
        box("txtMiddle")->setFocus();
    }
    // Looks the box up by object name on each call, giving null for a name the constructor did not
    // set.
    QLineEdit *box(const char *name) { return findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button;
};

// QtTest pairs each slot with the slot of the same name plus _data, running it once per row.
class tst_Editing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void typing_data();
    void typing();
    void chineseInNames();
    void codesRefuseWhatCantBeSeen_data();
    void pasteSaysWhatItLeftOut();
    void codesRefuseWhatCantBeSeen();
    void quantityCellByUnit_data();
    void quantityCellByUnit();
    void enterMovesOnAndSelects();
    void enteredBoxSelectsFromTheStart_data();
    void enteredBoxSelectsFromTheStart();
    void backspaceAndArrowsMoveBack();
    void rightAtEndMovesOn();
    void enterInEmptySupplierBoxOpensPicker();
    void enterOnInvalidDateOpensCalendar();
    void keyPreviewSeesKeysFirst();
    void validateSupplierBox();
};

// Runs before each test: the separator rows of typing and the slash check in quantityCellByUnit
// rely on '/' being the unit separator.
void tst_Editing::init() { modMain::UnitSeparateString = QStringLiteral("/"); }

void tst_Editing::typing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Worked case: "a-b c.d_e" loses the space and the point and is upper-cased to "A-BCD_E".
    QTest::newRow("product code") << int(modUI::KindProductCode) << false << "a-b c.d_e" << "A-BCD_E";
    // A quantity box keeps only the minus and digits: "-12.5x" becomes "-125".
    QTest::newRow("price refuses the point") << int(modUI::KindQuantity) << false << "-12.5x" << "-125";
    QTest::newRow("sort order refuses minus") << int(modUI::KindSortOrder) << false << "-12" << "12";
    QTest::newRow("separator allowed") << int(modUI::KindQuantity) << true << "3/8" << "3/8";
    QTest::newRow("separator refused") << int(modUI::KindQuantity) << false << "3/8" << "38";
    // Dates keep digits and the separators / - . but drop letters.
    QTest::newRow("date") << int(modUI::KindDate) << false << "2024/1-5.x" << "2024/1-5.";
    // Only Y and N are kept, upper-cased, so the x goes.
    QTest::newRow("yes or no") << int(modUI::KindYesNo) << false << "ynxY" << "YNY";
    // The @ and ! are dropped and the letters upper-cased.
    QTest::newRow("login id upper-cased") << int(modUI::KindLoginId) << false << "ann@a!" << "ANNA";
    QTest::newRow("password keeps case and symbols")
        << int(modUI::KindPassword) << false << "aB,c@" << "aB,c@";
    // A name box upper-cases letters but keeps the apostrophe, space, digit and point; the free
    // box below keeps the case too.
    QTest::newRow("name takes everything") << int(modUI::KindName) << false << "o'k 1." << "O'K 1.";
    QTest::newRow("free box keeps what is typed") << int(modUI::KindFree) << false << "o'k 1." << "o'k 1.";
}

void tst_Editing::typing()
{
    QFETCH(int, kind);
    QFETCH(bool, separator);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    EditWindow w(kind, separator);
    // keyClicks sends a press and release per character, so each goes through the box's key rules
    // one at a time.
    QTest::keyClicks(w.box("txtMiddle"), typed);
    QCOMPARE(w.box("txtMiddle")->text(), result);
}

void tst_Editing::codesRefuseWhatCantBeSeen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("a direction mark in a number")
        << int(modUI::KindDocumentNumber) << QStringLiteral("G26\u202EABC") << "G26ABC";
    QTest::newRow("a zero-width space in a code")
        << int(modUI::KindCustomerCode) << QStringLiteral("C\u200B001") << "C001";
    QTest::newRow("full-width letters and digits")
        << int(modUI::KindProductCode) << QStringLiteral("\uFF21\uFF11V2") << "V2";
    QTest::newRow("an ideographic space") << int(modUI::KindSupplierCode)
                                          << QStringLiteral("菜\u3000001") << "菜001";
    // The same full-width letter and the space stay in a name box.
    QTest::newRow("a name keeps them") << int(modUI::KindName) << QStringLiteral("\uFF21 1")
                                       << QStringLiteral("\uFF21 1");
}

// Typed or pasted, a code takes no character a reader can't see or would take for another.
void tst_Editing::codesRefuseWhatCantBeSeen()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, result);
    EditWindow w(kind);
    QLineEdit *typed = w.box("txtMiddle");
    for (QChar c : text) {
        // Key code 0 with text only, as input-method and unmapped characters arrive, so the rule
        // must judge the text and not the key.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(typed, &key);
    }
    QCOMPARE(typed->text(), result);
    // Cleared and refocused so the paste starts from an empty box and goes to it.
    typed->clear();
    typed->setFocus();
    QGuiApplication::clipboard()->setText(text);
    // The pasted text must end as the typed text did.
    QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(typed->text(), result);
}

// A paste that leaves characters out says what the box takes, as a refused key does.
void tst_Editing::pasteSaysWhatItLeftOut()
{
    EditWindow w(modUI::KindQuantity);
    QLineEdit *box = w.box("txtMiddle");
    box->setFocus();
    // Hides any tip left by an earlier test, so the first check sees only this paste.
    QToolTip::hideText();
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    // A paste with nothing to drop must show no tip.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!QToolTip::isVisible());
    // Cleared so the second result is the pasted text alone.
    box->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc1.5"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // From "abc1.5" the letters and the point go, leaving 15.
    QCOMPARE(box->text(), QStringLiteral("15"));
    QVERIFY(QToolTip::isVisible());
    // Checked by exact text, so the quantity box's message and this test change together.
    QCOMPARE(QToolTip::text(), QStringLiteral("此欄請輸入整數"));
}

void tst_Editing::chineseInNames()
{
    EditWindow w(modUI::KindCustomerCode);
    QLineEdit *first = w.box("txtFirst");
    first->setFocus();
    // The commit string arrives as one input-method event, not key presses, and the name box keeps
    // it as committed.
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("高麗菜"));
    QApplication::sendEvent(first, &ime);
    QCOMPARE(first->text(), QStringLiteral("高麗菜"));
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("菜"));
    QApplication::sendEvent(w.box("txtMiddle"), &key); // codes take non-ASCII letters too
    QCOMPARE(w.box("txtMiddle")->text(), QStringLiteral("菜"));
}

void tst_Editing::quantityCellByUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("result");
    // With unit 1 the point is kept, so "1.5" stays; units 10 and 5 refuse it and the same keys
    // give "15".
    QTest::newRow("box") << 10 << "15";
    QTest::newRow("kilogram") << 1 << "1.5";
    QTest::newRow("catty") << 5 << "15";
}

void tst_Editing::quantityCellByUnit()
{
    QFETCH(int, unit);
    QFETCH(QString, result);
    TestDatabase db;
    QLineEdit box;
    for (QChar c : QStringLiteral("1.5")) {
        int key = c.unicode();
        // QtyKeyPress takes the key by reference and sets it to 0 to refuse it; the loop inserts
        // only what is left, as a key handler would.
        modUI::QtyKeyPress(key, &box, qint16(unit));
        if (key)
            box.insert(QChar(char16_t(key)));
    }
    QCOMPARE(box.text(), result);
    // '/' is the unit separator set in init; under unit 5 the call leaves the key as it was.
    int slash = '/';
    modUI::QtyKeyPress(slash, &box, 5);
    QCOMPARE(slash, int('/'));
}

void tst_Editing::enterMovesOnAndSelects()
{
    EditWindow w(modUI::KindName);
    w.box("txtLast")->setText(QStringLiteral("abc"));
    // Return in the middle box goes to the next link and selects all of its text.
    QTest::keyClick(w.box("txtMiddle"), Qt::Key_Return);
    QVERIFY(w.box("txtLast")->hasFocus());
    QCOMPARE(w.box("txtLast")->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(w.box("txtLast"), Qt::Key_Return);
    QVERIFY(w.button->hasFocus()); // no next box: the next control
}

void tst_Editing::enteredBoxSelectsFromTheStart_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("tab") << int(Qt::Key_Tab);
}

void tst_Editing::enteredBoxSelectsFromTheStart()
{
    QFETCH(int, key);
    EditWindow w(modUI::KindName);
    QLineEdit *last = w.box("txtLast");
    last->setText(QStringLiteral("abc"));
    // Enter and Tab behave the same: the whole text selected, the cursor at the start.
    QTest::keyClick(w.box("txtMiddle"), Qt::Key(key));
    QVERIFY(last->hasFocus());
    QCOMPARE(last->selectedText(), QStringLiteral("abc"));
    QCOMPARE(last->cursorPosition(), 0);
    QTest::keyClick(last, Qt::Key_Right); // the first Right only clears the selection
    QVERIFY(last->hasFocus());
    QVERIFY(!last->hasSelectedText());
    QTest::keyClicks(last, QStringLiteral("d"));
    QCOMPARE(last->text().size(), 4); // typed into the text, not over it
}

void tst_Editing::backspaceAndArrowsMoveBack()
{
    EditWindow w(modUI::KindName);
    w.box("txtFirst")->setText(QStringLiteral("xy"));
    QLineEdit *middle = w.box("txtMiddle");
    QTest::keyClicks(middle, QStringLiteral("a"));
    QTest::keyClick(middle, Qt::Key_Backspace); // deletes the a
    QTest::keyClick(middle, Qt::Key_Backspace); // the box was not empty at the last key
    QVERIFY(middle->hasFocus());
    // Backspace in a box already empty moves back, leaving the cursor at the end of the previous
    // box's text: 2 for "xy".
    QTest::keyClick(middle, Qt::Key_Backspace);
    QVERIFY(w.box("txtFirst")->hasFocus());
    QCOMPARE(w.box("txtFirst")->cursorPosition(), 2);
    middle->setFocus();
    middle->setText(QStringLiteral("ab"));
    middle->setCursorPosition(1);
    // At position 1, Left only moves the cursor to 0; at 0 the next Left moves to the previous
    // box.
    QTest::keyClick(middle, Qt::Key_Left);
    QVERIFY(middle->hasFocus());
    QTest::keyClick(middle, Qt::Key_Left);
    QVERIFY(w.box("txtFirst")->hasFocus());
}

void tst_Editing::rightAtEndMovesOn()
{
    EditWindow w(modUI::KindName);
    QLineEdit *middle = w.box("txtMiddle");
    middle->setText(QStringLiteral("ab"));
    w.box("txtLast")->setText(QStringLiteral("xyz"));
    // From position 1 in "ab" the first Right reaches the end and stays; the second, at the end,
    // moves to the next box with its cursor at 0.
    middle->setCursorPosition(1);
    QTest::keyClick(middle, Qt::Key_Right);
    QVERIFY(middle->hasFocus());
    QTest::keyClick(middle, Qt::Key_Right);
    QVERIFY(w.box("txtLast")->hasFocus());
    QCOMPARE(w.box("txtLast")->cursorPosition(), 0);
}

void tst_Editing::enterInEmptySupplierBoxOpensPicker()
{
    TestDatabase db;
    // Three suppliers: two codes start with S, one with T.
    db.exec(QStringLiteral("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES "
                           "('S001', '綠野'), ('S002', '青山'), ('T001', '大地');"));
    EditWindow w(modUI::KindSupplierCode);
    QLineEdit *middle = w.box("txtMiddle");
    int shownRows = -1;
    QString shownCaption;
    // The Return click below does not come back until the picker closes, so this timer runs inside
    // its modal loop: it reads the listed row count and presses Cancel.
    QTimer::singleShot(50, [&] { // cancel the picker: the focus stays
        auto *picker = qobject_cast<frmAP_ModSelectItem *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        shownRows = picker->findChild<QTreeWidget *>(QStringLiteral("lstvMain"))->topLevelItemCount();
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    QTest::keyClick(middle, Qt::Key_Return);
    // An empty box lists every supplier: all 3 rows.
    QCOMPARE(shownRows, 3);
    QVERIFY(middle->hasFocus());
    QCOMPARE(middle->text(), QString());
    // A prefix that leaves one supplier takes it without showing the picker.
    QTest::keyClicks(middle, QStringLiteral("t"));
    // The prefix t matches T001 alone, so Return fills the code and moves on to the next box.
    QTest::keyClick(middle, Qt::Key_Return);
    QCOMPARE(middle->text(), QStringLiteral("T001"));
    QVERIFY(w.box("txtLast")->hasFocus());
}

void tst_Editing::enterOnInvalidDateOpensCalendar()
{
    EditWindow w(modUI::KindDate);
    QLineEdit *middle = w.box("txtMiddle");
    // February 2024 has 29 days, so 2024/02/30 is not a date.
    QTest::keyClicks(middle, QStringLiteral("2024/02/30"));
    QDate shownOn;
    // Runs inside the calendar's modal loop opened by Return: records the date it opened on, picks
    // 7 March 2024 and accepts it with Return.
    QTimer::singleShot(50, [&] {
        QWidget *calendar = QApplication::activeModalWidget();
        QVERIFY(calendar && calendar->objectName() == QLatin1String("frmAP_ModCalendar"));
        auto *mvw = calendar->findChild<QCalendarWidget *>(QStringLiteral("mvw"));
        shownOn = mvw->selectedDate();
        mvw->setSelectedDate(QDate(2024, 3, 7));
        QTest::keyClick(calendar, Qt::Key_Return);
    });
    QTest::keyClick(middle, Qt::Key_Return);
    QCOMPARE(shownOn, QDate::currentDate()); // an impossible date opens on today
    // The picked date is written back with a zero-padded month and day, and focus moves on.
    QCOMPARE(middle->text(), QStringLiteral("2024/03/07"));
    QVERIFY(w.box("txtLast")->hasFocus());
}

void tst_Editing::keyPreviewSeesKeysFirst()
{
    EditWindow w(modUI::KindName);
    QList<int> seen;
    // Returning true swallows the key: F2 is taken and never reaches the box, other keys pass on.
    modUI::InstallKeyPreview(&w, [&](QKeyEvent *e) {
        seen << e->key();
        return e->key() == Qt::Key_F2;
    });
    QTest::keyClick(w.box("txtMiddle"), Qt::Key_F2);
    QTest::keyClicks(w.box("txtMiddle"), QStringLiteral("a"));
    // Both keys reach the preview first, but only the a reaches the box, where the name rule
    // upper-cases it.
    QCOMPARE(seen, (QList<int>{Qt::Key_F2, Qt::Key_A}));
    QCOMPARE(w.box("txtMiddle")->text(), QStringLiteral("A"));
}

void tst_Editing::validateSupplierBox()
{
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', 'a');"));
    // Records each message box shown, read back at the end of the test.
    Responders responders;
    QLineEdit box;
    box.setText(QStringLiteral("S001"));
    // A code present in BF_Supplier gives false and no message.
    QVERIFY(!modUI::ValidateTextBox(&box, modUI::KindSupplierCode));
    box.setText(QStringLiteral("S009"));
    // A code not in the table gives true and one message box naming the field and the code.
    QVERIFY(modUI::ValidateTextBox(&box, modUI::KindSupplierCode));
    // The same text checked as a customer code gives false and adds no message box.
    QVERIFY(!modUI::ValidateTextBox(&box, modUI::KindCustomerCode));
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("「廠商代碼：S009」不正確\r\n\r\n"));
    QCOMPARE(responders.boxes.first().title, QStringLiteral("欄位驗證"));
}

QTEST_MAIN(tst_Editing)
#include "tst_editing.moc"
