// The shared master-data behaviour, driven through the plainest member: product categories.
#include "base/modMain.h"
#include "data/modDB.h"
#include "masterdata/frmBC_ProductCategory.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>

using namespace MasterDataTest;

// Qt Test runs every private slot as a test, calling init before and cleanup after each one, so
// each test starts from a fresh TestDatabase and builds its own window.
class tst_MasterDataFramework : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroys the database after each test so the next init starts from an empty category table.
    void cleanup() { m_db.reset(); }
    void emptyTableOpensEmpty();
    void opensOnSmallestIdentifierInBrowseMode();
    void ctrlQ_data();
    void ctrlQ();
    void addWithKeyboardAndSave();
    void cancelAfterAddReturnsToTheRecordBefore();
    void saveChecks_data();
    void saveChecks();
    void unchangedNameInModifyIsNoDuplicate();
    void deleteWithoutQuestion();
    void deleteWithNothingShownDoesNothing();
    void nameTakesEightCharacters();
    void captionIsolatesStoredText_data();
    void captionIsolatesStoredText();

private:
    // Seeds three categories chosen to exercise ordering, inactive flags, notes, quoting and
    // NULLs.
    void addCategories();
    // Owned by the test: created in init and released in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_MasterDataFramework::init()
{
    // A new database per test, which emptyTableOpensEmpty relies on to see 0 records.
    m_db = std::make_unique<TestDatabase>();
}

void tst_MasterDataFramework::addCategories()
{
    // Ids are inserted as 7, 3, 9, so the window opening on 3 shows it picks the smallest id
    // rather than insertion order. Id 3 is inactive and has a note. Id 9's name is written
    // 'O''Brien' in SQL and is stored as O'Brien, and its Note and SortOrder are NULL.
    m_db->exec(QStringLiteral(
        "INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName, Note, SortOrder, InActive) VALUES "
        "(7, '根莖類', '', 20, 0), (3, '葉菜類', '綠葉', 10, 1), (9, 'O''Brien', NULL, NULL, 0);"));
}

void tst_MasterDataFramework::emptyTableOpensEmpty()
{
    // Declared before the window, so C++ destroys it after the window.
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    // With no rows the caption still appears, with an empty id and name and a count of 0.
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼： - （瀏覽模式／共 0 筆記錄）"));
    QCOMPARE(text(window, "txtProductCategoryName"), QString());
    QVERIFY(!button(window, "Modify")->isEnabled());
    QVERIFY(!button(window, "Delete")->isEnabled());
    QVERIFY(button(window, "AddNew")->isEnabled());
    // F2 (modify) with nothing shown must not enter editing, and must raise no box or report.
    press(window, Qt::Key_F2);
    QVERIFY(!window.isEditing());
    QVERIFY(responders.boxes.isEmpty() && responders.reports.isEmpty());
}

void tst_MasterDataFramework::opensOnSmallestIdentifierInBrowseMode()
{
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    // Id 3 is shown first even though 7 was inserted before it, and the count covers all three
    // rows.
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼：3 - 葉菜類（瀏覽模式／共 3 筆記錄）"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspProductCategoryID"))->text(), QStringLiteral("3"));
    QCOMPARE(text(window, "txtNote"), QStringLiteral("綠葉"));
    QCOMPARE(text(window, "txtSortOrder"), QStringLiteral("10"));
    // InActive = 1 in the seed shows as a checked box.
    QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("sscInActive"))->isChecked());
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("葉菜類"));
    // In browse mode the detail fields and Save are disabled.
    QVERIFY(!window.findChild<QLineEdit *>(QStringLiteral("txtNote"))->isEnabled());
    QVERIFY(!button(window, "Save")->isEnabled());

    list(window)->setCurrentRow(2); // picking a row loads it
    // The rows are listed by id (3, 7, 9), so row 2 is id 9. Its NULL SortOrder shows as empty
    // text, not 0.
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼：9 - O'Brien（瀏覽模式／共 3 筆記錄）"));
    QCOMPARE(text(window, "txtSortOrder"), QString());
    QVERIFY(responders.reports.isEmpty());
}

// modeKey 0 leaves the window in browse mode. Insert enters add mode and F2 enters modify. By this
// data, Ctrl+Q closes the window only while editing.
void tst_MasterDataFramework::ctrlQ_data()
{
    QTest::addColumn<int>("modeKey");
    QTest::addColumn<bool>("closes");
    QTest::newRow("browse") << 0 << false;
    QTest::newRow("add") << int(Qt::Key_Insert) << true;
    QTest::newRow("modify") << int(Qt::Key_F2) << true;
}

void tst_MasterDataFramework::ctrlQ()
{
    QFETCH(int, modeKey);
    QFETCH(bool, closes);
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    // A zero key skips the mode change, which keeps the browse row in browse mode.
    if (modeKey)
        press(window, Qt::Key(modeKey));
    type(window, QStringLiteral("x"));
    press(window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(window.isVisible(), !closes);
    QVERIFY(responders.boxes.isEmpty());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory] WHERE ProductCategoryName LIKE '%x%'")), 0);
}

void tst_MasterDataFramework::addWithKeyboardAndSave()
{
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    // Ctrl+N enters add mode just as Insert does.
    press(window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(window.isAddingNew());
    // right(6) takes the six-character mode suffix in full-width parentheses.
    QCOMPARE(window.windowTitle().right(6), QStringLiteral("（新增模式）"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtProductCategoryName"));
    // A new category starts with sort order 100.
    QCOMPARE(text(window, "txtSortOrder"), QStringLiteral("100"));
    // While adding, the list and AddNew are disabled, so no other record can be picked.
    QVERIFY(!list(window)->isEnabled() && !button(window, "AddNew")->isEnabled());
    type(window, QStringLiteral("Roots"));
    press(window, Qt::Key_S, Qt::ControlModifier);

    // A successful save shows exactly one box, and the window returns to browse mode.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("儲存成功"));
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("儲存"));
    QVERIFY(!window.isEditing());
    // The new id is generated, so it is read back by matching every default (sort order 100, empty
    // note, active) instead of being assumed. The caption check then uses that id and a count of
    // 4.
    const QString id = modDB::GetString(QStringLiteral("SELECT ProductCategoryID FROM [BC_ProductCategory] WHERE ProductCategoryName = 'Roots' AND SortOrder = 100 AND Note = '' AND InActive = 0"));
    QVERIFY(!id.isEmpty());
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("Roots"));
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼：%1 - Roots（瀏覽模式／共 4 筆記錄）").arg(id));
}

void tst_MasterDataFramework::cancelAfterAddReturnsToTheRecordBefore()
{
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    // Row 1 is id 7. Escape must return to this record, not to the first one.
    list(window)->setCurrentRow(1);
    press(window, Qt::Key_Insert);
    type(window, QStringLiteral("Temp"));
    // Escape in add mode discards "Temp" without asking. The table stays at 3 rows and id 7 is
    // shown again.
    press(window, Qt::Key_Escape);
    QVERIFY(window.isVisible() && !window.isEditing());
    QCOMPARE(text(window, "txtProductCategoryName"), QStringLiteral("根莖類"));
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("根莖類"));
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼：7 - 根莖類（瀏覽模式／共 3 筆記錄）"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory] ")), 3);
    press(window, Qt::Key_Escape); // Esc in browse mode closes
    QVERIFY(!window.isVisible());
}

void tst_MasterDataFramework::saveChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Three spaces count as blank. Messages begin with a space and use \r\n pairs, and they are
    // compared exactly.
    QTest::newRow("blank") << "   " << QStringLiteral(" 「產品類別名稱」尚未輸入\r\n\r\n請重新輸入");
    // Lowercase "o'brien" matches the stored O'Brien, so the duplicate check ignores case and
    // copes with the apostrophe.
    QTest::newRow("duplicate, case ignored") << "o'brien" << QStringLiteral(" 所建檔的「產品類別名稱」已有重複\r\n\r\n請重新輸入");
}

void tst_MasterDataFramework::saveChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    type(window, name);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("儲存檢查"));
    // After a failed check the window stays in add mode, keeps the text exactly as typed, puts
    // focus back on the name, and writes nothing.
    QVERIFY(window.isAddingNew());
    QCOMPARE(text(window, "txtProductCategoryName"), name);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtProductCategoryName"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory] ")), 3);
}

// Saving id 9 without renaming it must not find its own name as a duplicate.
void tst_MasterDataFramework::unchangedNameInModifyIsNoDuplicate()
{
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    list(window)->setCurrentRow(2);
    list(window)->setFocus();
    press(window, Qt::Key_Return); // Enter on the list modifies
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼：9 - O'Brien（修改模式）"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtProductCategoryName"));
    // Return moves focus from the name to the note.
    press(window, Qt::Key_Return); // on to the note
    type(window, QStringLiteral("it's"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT Note FROM [BC_ProductCategory] WHERE ProductCategoryID = 9")),
             QStringLiteral("it's"));
    // Id 9's sort order was inserted as NULL, and after the save it is expected to read as 0.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT SortOrder FROM [BC_ProductCategory] WHERE ProductCategoryID = 9")), 0);
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("O'Brien"));
}

// A category is deleted at once. The only box is the one reporting the deletion, and it names the
// id.
void tst_MasterDataFramework::deleteWithoutQuestion()
{
    addCategories();
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    list(window)->setCurrentRow(1);
    list(window)->setFocus();
    press(window, Qt::Key_Delete);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("已刪除 [7] "));
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("刪除程序"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory] ")), 2);
    // After deleting id 7 the window shows id 3 and counts 2 records.
    QCOMPARE(window.windowTitle(), QStringLiteral("產品類別代碼：3 - 葉菜類（瀏覽模式／共 2 筆記錄）"));

    // The row is removed behind the window's back, so Delete stays enabled. Triggering it reports
    // that record 3 is missing.
    m_db->exec(QStringLiteral("DELETE FROM BC_ProductCategory WHERE ProductCategoryID = 3;"));
    QVERIFY(button(window, "Delete")->isEnabled());
    button(window, "Delete")->trigger(); // removed meanwhile at another workstation
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("刪除失敗\r\n\r\n無此筆紀錄[ 3 ]"));
}

// With an empty table, Delete on the list raises nothing at all.
void tst_MasterDataFramework::deleteWithNothingShownDoesNothing()
{
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    list(window)->setFocus();
    press(window, Qt::Key_Delete);
    QVERIFY(responders.boxes.isEmpty() && responders.reports.isEmpty());
}

void tst_MasterDataFramework::nameTakesEightCharacters()
{
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    type(window, QStringLiteral("abcdefghi"));
    // The name box accepts at most eight characters, so the ninth letter is dropped.
    QCOMPARE(text(window, "txtProductCategoryName"), QStringLiteral("abcdefgh"));
}

// A stored name with right-to-left letters or direction controls is set apart in the caption,
// so it can't turn the mode text around; other names stay exactly as they are.
void tst_MasterDataFramework::captionIsolatesStoredText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // U+2068 (first strong isolate) and U+2069 (pop directional isolate) are the Unicode marks
    // that open and close an isolate.
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
    // A name with no right-to-left content is shown unwrapped.
    QTest::newRow("a plain name") << "根莖類" << "根莖類";
    QTest::newRow("a right-to-left override")
        << QStringLiteral("X\u202EABC") << fsi + QStringLiteral("X\u202EABC") + pdi;
    QTest::newRow("Hebrew letters") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD 1")
                                    << fsi + QStringLiteral("\u05E9\u05DC\u05D5\u05DD 1") + pdi;
    QTest::newRow("a stray end of isolate")
        << QStringLiteral("A\u2069\u202EB") << fsi + QStringLiteral("A\u202EB") + pdi;
    QTest::newRow("an isolate left open")
        << QStringLiteral("\u2067AB") << fsi + QStringLiteral("\u2067AB") + pdi + pdi;
}

void tst_MasterDataFramework::captionIsolatesStoredText()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Inserts a single row with id 1, so the caption counts 1 record.
    m_db->exec(QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryID, "
                              "ProductCategoryName, SortOrder) VALUES (1, '%1', 10);").arg(name));
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    QCOMPARE(window.windowTitle(),
             QStringLiteral("產品類別代碼：1 - ") + shown + QStringLiteral("（瀏覽模式／共 1 筆記錄）"));
    press(window, Qt::Key_F2);
    // Modify mode shows the same wrapped name, followed by the modify suffix.
    QVERIFY(window.windowTitle().endsWith(shown + QStringLiteral("（修改模式）")));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(tst_MasterDataFramework)
#include "tst_masterdataframework.moc"
