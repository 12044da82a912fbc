// A clerk's day at the keyboard: Enter on buttons, combo and check boxes, the caret on entry,
// pickers read whole, Chinese calendars, readable locked fields, toolbar pictures and the focus
// coming back after a dialog; all with the program's own application object.
#include "app/VerdaloApplication.h"
#include "app/frmAP_Login.h"
#include "app/frmAP_Main.h"
#include "app/frmAP_ModErr.h"
#include "base/MsgBox.h"
#include "base/Password.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "documents/frmOR_CustomerOrder.h"
#include "masterdata/frmBF_Customer.h"
#include "masterdata/frmBF_Product.h"
#include "reports/frmBF_ProductPriceList.h"
#include "masterdata/frmBF_Supplier.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"
#include "ui/KeyFilters.h"
#include "ui/TextBoxBehaviour.h"
#include "ui/frmAP_ModCalendar.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace MasterDataTest;

class tst_ClerkKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void loginWithPasswordEnterEnter();
    void productByKeysAlone();
    void partnerFieldsByEnterAlone_data();
    void partnerFieldsByEnterAlone();
    void pickerShowsItsFirstColumnWhole();
    void calendarSpeaksChinese();
    void lockedFieldsStayReadable();
    void everyToolbarButtonHasItsPicture();
    void focusComesBackAfterAMessage();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Two linked boxes, the first one a supplier code box.
class SupplierBoxWindow : public QWidget
{
public:
    // The braces give each box its neighbours, the one before and the one after: Left from txtNext
    // leads back to txtSupplierID in focusComesBackAfterAMessage.
    SupplierBoxWindow()
    {
        auto *layout = new QVBoxLayout(this);
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("txtSupplierID"));
        next = new QLineEdit(this);
        next->setObjectName(QStringLiteral("txtNext"));
        layout->addWidget(code);
        layout->addWidget(next);
        // As a supplier code box, pressing Enter here opens the supplier picker with its lstvMain
        // list.
        modUI::AttachTextBox(code, modUI::KindSupplierCode, {nullptr, next});
        modUI::AttachTextBox(next, modUI::KindName, {code, nullptr});
    }
    QLineEdit *code;
    QLineEdit *next;
};

QString focusName()
{
    // Gives an empty name when nothing has focus, so a comparison fails with a message instead of
    // dereferencing null.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

void tst_ClerkKeyboard::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Two suppliers give the picker two rows to choose from, and P001 is the product that
    // frmBF_Product shows in browse mode as "Cabbage".
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', 'West Farm'), ('S002', 'East Farm');"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost) VALUES "
        "('P001', 'Cabbage', 'S001', 5, 12.5, 8);"));
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::SystemDefaultUnitID = 5;
    // The login test sets a password for SUPERVISOR and expects this same user to remain logged in
    // afterwards.
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_ClerkKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("answer");
    // Each row names the widget to focus and the ErrReturn value expected. The last row focuses
    // the text box, so Enter falls to the dialog's default button, which is expected to give the
    // same value as cmdIgnore.
    QTest::newRow("ignore") << "cmdIgnore" << 5;
    QTest::newRow("retry") << "cmdRetry" << 4;
    QTest::newRow("leave") << "cmdExit" << 3;
    QTest::newRow("no button focused: the default ignores") << "txtErr" << 5;
}

void tst_ClerkKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, answer);
    frmAP_ModErr dialog;
    dialog.setDetailText(QStringLiteral("detail"));
    // exec() blocks, so the key presses are queued with a zero timer and run inside the dialog's
    // own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Enter on the focused 詳細資料 shows the details; the dialog stays open.
        dialog.findChild<QPushButton *>(QStringLiteral("cmdInformation"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.findChild<QPlainTextEdit *>(QStringLiteral("txtErr"))->isVisible());
        dialog.findChild<QWidget *>(focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Returns once one of the answer buttons closes the dialog; cmdInformation only shows txtErr.
    dialog.exec();
    QCOMPARE(int(dialog.ErrReturn()), answer);
}

void tst_ClerkKeyboard::loginWithPasswordEnterEnter()
{
    // The stored password is the encoded form that EncodePassword produces for "pw".
    m_db->exec(QStringLiteral("UPDATE BF_User SET PWD = '%1' WHERE IdUser = 'SUPERVISOR';")
                   .arg(modMain::EncodePassword(QStringLiteral("pw"))));
    Responders responders;
    frmAP_Login login;
    QVERIFY(showActive(login));
    QCOMPARE(focusName(), QStringLiteral("txtPWD"));
    type(login, QStringLiteral("pw"));
    // The first Enter moves from the password box to cmdLogin, and the second presses that button.
    press(login, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("cmdLogin"));
    press(login, Qt::Key_Return);
    // No message boxes means the login went through; the main window is closed afterwards so it
    // does not outlive the test.
    QVERIFY(responders.boxes.isEmpty());
    QVERIFY(!login.isVisible());
    QCOMPARE(modMain::IdUserLogin, QStringLiteral("SUPERVISOR"));
    QVERIFY(frmAP_Main::instance() && frmAP_Main::instance()->isVisible());
    frmAP_Main::instance()->close();
}

void tst_ClerkKeyboard::productByKeysAlone()
{
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    // Ctrl+N starts a new product with the focus in its code box.
    press(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(focusName(), QStringLiteral("txtProductID"));
    // The caret waits at the start of a box entered by Enter, its whole text selected.
    const QList<std::pair<const char *, const char *>> steps{
        {"P009", "txtProductName"}, {"Kale", "txtSupplierID"}, {"S00", nullptr}, {"", "txtPrice"},
        {"35", "txtCost"}, {"20", "cmbMeasurementUnit"}, {"", "sscIsPrintBarCode"}, {" ", "sscInActive"},
        {"", "txtNote"}};
    for (const auto &[typed, focusAfter] : steps) {
        // The text is wrapped in QByteArray so the contents are compared, not the addresses of two
        // literals.
        if (QByteArray(typed) == " ") {
            press(window, Qt::Key_Space);
            QVERIFY(qobject_cast<QCheckBox *>(QApplication::focusWidget())->isChecked());
        } else
            type(window, QLatin1String(typed));
        if (!focusAfter) { // the supplier picker opened by Enter lists S001 and S002
            // The timer is armed before Enter because the picker is modal and press() does not
            // return until it closes; the timer fires inside the picker's loop and chooses S002
            // with Enter.
            QTimer::singleShot(50, [] {
                auto *picker = QApplication::activeModalWidget();
                QVERIFY(picker);
                auto *list = picker->findChild<QTreeWidget *>(QStringLiteral("lstvMain"));
                list->setCurrentItem(list->findItems(QStringLiteral("S002"), Qt::MatchExactly).first());
                QTest::keyClick(list, Qt::Key_Return);
            });
            press(window, Qt::Key_Return);
            // After a choice from the picker the focus moves on to cmbProductCategory.
            QCOMPARE(focusName(), QStringLiteral("cmbProductCategory"));
            continue;
        }
        press(window, Qt::Key_Return);
        QCOMPARE(focusName(), QLatin1String(focusAfter));
        // Only non-empty line edits are checked, since an empty box has nothing to select.
        if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()); box && !box->text().isEmpty()) {
            QCOMPARE(box->cursorPosition(), 0);
            QCOMPARE(box->selectedText(), box->text());
        }
    }
    type(window, QStringLiteral("fresh"));
    // Ctrl+S saves, with the note "fresh" typed into txtNote as the last step.
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("儲存成功"));
    const auto column = [](const char *name) {
        // Reads one column of the new row P009 as text.
        return modDB::GetString(QStringLiteral("SELECT ") + QLatin1String(name)
                                + QStringLiteral(" FROM [BF_Product] WHERE (ProductID = 'P009')"));
    };
    QCOMPARE(column("ProductName"), QStringLiteral("Kale"));
    QCOMPARE(column("SupplierID"), QStringLiteral("S002"));
    QCOMPARE(column("Price").toDouble(), 35.0);
    QCOMPARE(column("Cost").toDouble(), 20.0);
    // The flags come back as text, and QVariant treats a string as true unless it is empty, "0" or
    // "false".
    QCOMPARE(QVariant(column("IsPrintBarCode")).toBool(), true);
    QCOMPARE(QVariant(column("InActive")).toBool(), false);
    QCOMPARE(column("Note"), QStringLiteral("fresh"));
}

void tst_ClerkKeyboard::partnerFieldsByEnterAlone_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("passed"); // combo and check boxes that Enter leaves
    const QStringList combos{"cmbPaymentType", "cmbMeasurementUnit", "cmbSelfCompanyTitle"};
    QTest::newRow("suppliers") << "frmBF_Supplier" << "S009" << combos;
    // The customer form also has the sscInActive check box on the path that Enter walks.
    QTest::newRow("customers") << "frmBF_Customer" << "C009" << combos + QStringList{"sscInActive"};
}

void tst_ClerkKeyboard::partnerFieldsByEnterAlone()
{
    QFETCH(QString, window);
    QFETCH(QString, code);
    QFETCH(QStringList, passed);
    Responders responders;
    // Held as a QWidget so either form can be driven the same way.
    std::unique_ptr<QWidget> form;
    if (window == QLatin1String("frmBF_Supplier"))
        form = std::make_unique<frmBF_Supplier>();
    else
        form = std::make_unique<frmBF_Customer>();
    QVERIFY(showActive(*form));
    press(*form, Qt::Key_N, Qt::ControlModifier);
    type(*form, code);
    QStringList visited;
    // The guard of 40 presses stops a walk that never reaches txtNote, and the loop ends as soon
    // as it does.
    for (int guard = 0; guard < 40 && focusName() != QLatin1String("txtNote"); ++guard) {
        press(*form, Qt::Key_Return);
        visited << focusName();
    }
    QCOMPARE(focusName(), QStringLiteral("txtNote"));
    for (const QString &name : passed)
        QVERIFY2(visited.contains(name), qPrintable(name + QStringLiteral(" not reached: ") + visited.join(u',')));
    QVERIFY(responders.boxes.isEmpty());
}

void tst_ClerkKeyboard::pickerShowsItsFirstColumnWhole()
{
    SupplierBoxWindow window;
    QVERIFY(showActive(window));
    window.code->setFocus();
    // Filled by the timer, which runs inside the picker's modal loop and captures these by
    // reference.
    int shownWidth = 0;
    int needed = 0;
    QTimer::singleShot(50, [&] {
        auto *list = QApplication::activeModalWidget()->findChild<QTreeWidget *>(QStringLiteral("lstvMain"));
        shownWidth = list->columnWidth(0);
        needed = list->header()->sectionSizeHint(0);
        // Escape closes the picker without choosing anything.
        QTest::keyClick(list, Qt::Key_Escape);
    });
    press(window, Qt::Key_Return);
    // needed > 0 also catches a timer that never ran, which would leave both values at 0.
    QVERIFY2(needed > 0 && shownWidth >= needed, qPrintable(QStringLiteral("%1 < %2").arg(shownWidth).arg(needed)));
    QCOMPARE(focusName(), QStringLiteral("txtSupplierID")); // nothing chosen: the caret stays
}

void tst_ClerkKeyboard::calendarSpeaksChinese()
{
    // main sets LC_ALL to C, so this only passes if the application object sets zh_TW itself.
    QCOMPARE(QLocale().name(), QStringLiteral("zh_TW"));
    frmAP_ModCalendar picker;
    const QLocale shown = picker.findChild<QCalendarWidget *>(QStringLiteral("mvw"))->locale();
    QCOMPARE(shown.monthName(3), QStringLiteral("3月"));
    // Month 3 and weekday 1 (Monday) must come out in Chinese.
    QCOMPARE(shown.dayName(1, QLocale::ShortFormat), QStringLiteral("週一"));
}

void tst_ClerkKeyboard::lockedFieldsStayReadable()
{
    frmBF_Product window;
    QVERIFY(showActive(window));
    // Each widget is checked with the palette role that draws its text: Text for edit boxes,
    // ButtonText for the combo box and WindowText for the check box and label.
    const QList<std::pair<const char *, QPalette::ColorRole>> fields{
        {"txtProductName", QPalette::Text}, {"txtPrice", QPalette::Text}, {"cmbProductCategory", QPalette::ButtonText},
        {"sscInActive", QPalette::WindowText}, {"sspSupplierName", QPalette::WindowText}};
    for (const auto &[name, role] : fields) {
        auto *field = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(!field->isEnabled(), name); // locked in browse mode
        const QPalette palette = field->palette();
        // A locked field must use the same text colour as an active one, so it stays readable.
        QVERIFY2(palette.color(QPalette::Disabled, role) == palette.color(QPalette::Active, role), name);
    }
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("txtProductName"))->text(), QStringLiteral("Cabbage"));
}

void tst_ClerkKeyboard::everyToolbarButtonHasItsPicture()
{
    Responders responders;
    frmBF_Product product;
    frmBF_Supplier supplier;
    frmOR_CustomerOrder order;
    frmBF_ProductPriceList prices;
    // Each picture is stored under the action's data key, so one key can be compared across
    // windows.
    QHash<QString, QImage> pictures;
    for (QWidget *window : {static_cast<QWidget *>(&product), static_cast<QWidget *>(&supplier),
                            static_cast<QWidget *>(&order), static_cast<QWidget *>(&prices)}) {
        auto *bar = window->findChild<QToolBar *>(QStringLiteral("tlbMain"));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const QString key = action->data().toString();
            QVERIFY2(!action->icon().isNull(), qPrintable(window->objectName() + QLatin1Char('.') + key));
            // Icons have no equality test, so each is compared as a 24-pixel image.
            const QImage picture = action->icon().pixmap(24).toImage();
            // For a key not yet seen, value() returns the picture itself, so the first sighting
            // always passes and every later one must match it.
            QVERIFY2(pictures.value(key, picture) == picture, qPrintable(key)); // the same in every window
            pictures.insert(key, picture);
        }
    }
    // Without this, identical pictures on every button would pass the checks above.
    QVERIFY(pictures.value(QStringLiteral("Save")) != pictures.value(QStringLiteral("Quit")));
}

void tst_ClerkKeyboard::focusComesBackAfterAMessage()
{
    SupplierBoxWindow window;
    QVERIFY(showActive(window));
    window.next->setFocus();
    {
        // The closer closes the modal box that MsgBox opens; the scope ends it before the focus is
        // checked.
        ModalCloser closer;
        modUI::MsgBox(QStringLiteral("儲存成功"), modUI::Information, QStringLiteral("儲存"));
        QCOMPARE(closer.closed.size(), 1);
    }
    // Window activation arrives through the event loop, so this waits for it.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(focusName(), QStringLiteral("txtNext"));
    press(window, Qt::Key_Left); // the keys reach the window again without a click
    QCOMPARE(focusName(), QStringLiteral("txtSupplierID"));
}

int main(int argc, char *argv[])
{
    // This is set before the application object exists, so the system locale is C.
    qputenv("LC_ALL", "C.UTF-8"); // the system speaks English; the program still speaks Chinese
    // The program's own application object is used instead of the QApplication that QTEST_MAIN
    // would create, so what it sets up at start applies to every test.
    VerdaloApplication app(argc, argv);
    tst_ClerkKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clerkkeyboard.moc"
