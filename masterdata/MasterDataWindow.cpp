/*
 * Builds a window with a toolbar, a grid of fields and a record list, and runs it in two modes:
 * browse, and edit (adding or modifying) as held by m_editing and m_addNew. Toolbar clicks reach
 * dispatch through a named procedure, and keys reach keyPreview through the window's preview and
 * listKey through the list's. Picking a row loads that record unless m_settingList shows the row
 * was set by code. Cancel returns to the record remembered in m_idBeforeEdit when the edit began.
 * The first show runs formLoad once.
 */
#include "masterdata/MasterDataWindow.h"

#include "base/Procedure.h"
#include "ui/FocusMoves.h"
#include "ui/IsolatedText.h"
#include "ui/KeyPreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Entering the list selects nothing by itself: a row is current only when one is picked.
class RecordList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // Read before the base handler runs, because the base handler may make a row current when
        // none is.
        const bool noneCurrent = !currentIndex().isValid();
        // Blocks currentRowChanged while the base handler runs and the index is cleared again, so
        // listPicked never loads a record just because the list got focus.
        const QSignalBlocker blocker(this);
        QListWidget::focusInEvent(event);
        if (noneCurrent)
            selectionModel()->clearCurrentIndex();
    }
};

} // namespace

QList<modUI::ToolButtonEntry> MasterDataWindow::StandardToolButtons()
{
    // The keys are the strings dispatch compares. A key it has no branch for, such as Print, is
    // ignored there.
    return {
        {QStringLiteral("AddNew"), QStringLiteral("　新增　"), QStringLiteral("新增一筆產品主檔（快速鍵：Ctrl + N）")},
        {QStringLiteral("Modify"), QStringLiteral("修改"), QStringLiteral("修改目前的產品資料（快速鍵：F2）")},
        {QStringLiteral("Delete"), QStringLiteral("刪除"), QStringLiteral("刪除目前這筆產品資料（快速鍵：Delete）")},
        {QString(), QString(), QString()},
        {QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消目前的作業（快速鍵：ESC）")},
        {QStringLiteral("Save"), QStringLiteral("儲存"), QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）")},
        {QString(), QString(), QString()},
        {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
        {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開此表單（快速鍵：ESC）")},
    };
}

// The definition is moved in before createLayout, which reads its toolbar and list settings.
MasterDataWindow::MasterDataWindow(const QString &objectName, Definition definition, QWidget *parent)
    : QDialog(parent), m_definition(std::move(definition))
{
    setObjectName(objectName);
    setWindowTitle(m_definition.caption);
    createLayout();
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

// Destroyed while shown, the window moves the focus out of its boxes after its members are
// gone: none of its handlers may answer that.
MasterDataWindow::~MasterDataWindow()
{
    // Connections made with this as their context count as received by this, so the lambdas
    // connected to the list are cut too.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void MasterDataWindow::createLayout()
{
    // An empty toolButtons list falls back to the shared captions.
    const QList<modUI::ToolButtonEntry> buttons = m_definition.toolButtons.isEmpty()
        ? StandardToolButtons() : m_definition.toolButtons;
    m_toolBar = modUI::CreateToolBar(this, QStringLiteral("tlbMain"), buttons,
                                     [this](const QString &key) { toolBarClicked(key); });

    m_fieldsArea = new QWidget(this);
    m_form = new QGridLayout(m_fieldsArea);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setVerticalSpacing(4);

    m_list = new RecordList(this);
    m_list->setObjectName(m_definition.listObjectName);
    m_list->setUniformItemSizes(true);
    m_list->setFixedWidth(200);
    // Row changes made through setBoundValue or selectByName set m_settingList, so only a user's
    // pick loads a record here.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { listPicked(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { listOpened(); });
    // The list has its own preview, listKey, which passes some keys on to keyPreview.
    modUI::InstallKeyPreview(m_list, [this](QKeyEvent *event) { return listKey(event); });

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(m_fieldsArea);
    left->addStretch();
    body->addLayout(left);
    body->addWidget(m_list);

    auto *layout = new QVBoxLayout(this);
    // The window keeps the size its contents ask for and can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_toolBar);
    layout->addLayout(body);
}


void MasterDataWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the window again after a hide neither reloads it nor moves its frame.
    if (m_loaded)
        return;
    m_loaded = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // Only title, system menu and close hints are set, so an MDI frame shows no minimize or
        // maximize button.
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint);
        frame->move(0, 0);
    }
    formLoad();
    // The window opens in browse mode with the keys in its list, not on a page's tab.
    if (m_list->isEnabled())
        m_list->setFocus(Qt::OtherFocusReason);
}

void MasterDataWindow::toolBarClicked(const QString &key)
{
    procedure("tlbMain_ButtonClick").step([&] { dispatch(key); });
}

void MasterDataWindow::dispatch(const QString &key)
{
    if (key == QLatin1String("AddNew"))
        subFormAddNew();
    else if (key == QLatin1String("Modify"))
        subFormModify();
    else if (key == QLatin1String("Delete"))
        deleteRequested();
    else if (key == QLatin1String("Cancel"))
        subFormCancel();
    else if (key == QLatin1String("Save"))
        subFormSave();
    else if (key == QLatin1String("Quit"))
        closeWindow();
}

// Returns true when the key was handled and is consumed, false to let it through. Ctrl is tested
// without excluding other modifiers, so Ctrl+Shift+S also saves.
bool MasterDataWindow::keyPreview(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (m_definition.escapeOnly && key != Qt::Key_Escape)
        return false;
    // Edit mode answers only Esc, Ctrl+S and Ctrl+Q. Insert, Ctrl+N and F2 pass through while
    // editing.
    if (m_editing) {
        if (key == Qt::Key_Escape)
            subFormCancel();
        else if (ctrl && key == Qt::Key_S)
            subFormSave();
        else if (ctrl && key == Qt::Key_Q)
            closeWindow();
        else
            return false;
        return true;
    }
    if (key == Qt::Key_Escape)
        subFormQuit();
    else if (key == Qt::Key_Insert || (ctrl && key == Qt::Key_N))
        subFormAddNew();
    else if (key == Qt::Key_F2)
        subFormModify();
    else
        return false;
    return true;
}

bool MasterDataWindow::listKey(QKeyEvent *event)
{
    // listDeleteKey works in browse mode even when listKeys is off.
    if (!m_editing && m_definition.listDeleteKey && event->key() == Qt::Key_Delete) {
        deleteRequested();
        return true;
    }
    // While editing with listKeys on, false lets the list handle the key itself, and the window's
    // shortcuts are not tried. With listKeys off, every key goes to keyPreview.
    if (m_editing || !m_definition.listKeys)
        return m_definition.listKeys ? false : keyPreview(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        subFormModify();
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        deleteRequested();
        return true;
    }
    return keyPreview(event);
}

void MasterDataWindow::listPicked()
{
    // Skips loading when code moved the row, or when no row is current, in which case the bound
    // value is empty.
    if (m_settingList)
        return;
    const QString value = boundValue();
    if (value.isEmpty())
        return;
    FormLoadRecord(value);
    subFormCaptionRefresh();
}

void MasterDataWindow::listOpened()
{
    const QString value = boundValue();
    // A blank value skips the load, and subFormModify then returns early when the identifier box
    // is blank too.
    if (!value.trimmed().isEmpty())
        FormLoadRecord(value);
    subFormModify();
}

QString MasterDataWindow::boundValue() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Each row keeps its bound value in Qt::UserRole.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void MasterDataWindow::setBoundValue(const QString &value)
{
    m_settingList = true;
    // A value with no row gives -1, which leaves no row current. The flag keeps listPicked from
    // reloading what the caller has already shown.
    m_list->setCurrentRow(m_listRows.value(value, -1));
    m_settingList = false;
}

void MasterDataWindow::selectByName(const QString &name)
{
    // When several rows carry the same name, the first one found is selected.
    const QList<QListWidgetItem *> found = m_list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    m_settingList = true;
    m_list->setCurrentItem(found.first());
    m_settingList = false;
}

void MasterDataWindow::closeEvent(QCloseEvent *event)
{
    // Closing drops an unsaved edit: boxes that check what they hold on leaving stay quiet.
    m_editing = m_addNew = false;
    QDialog::closeEvent(event);
}

void MasterDataWindow::closeWindow()
{
    // Closing the MDI frame closes the window within it. A modal window rejects, so exec returns
    // Rejected.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else if (isModal())
        reject();
    else
        close();
}

void MasterDataWindow::subFormCaptionRefresh()
{
    QString mode;
    // m_addNew is tested first because adding sets both flags. For example, browsing 12 records
    // with the default closingText gives "（瀏覽模式／共 12 筆記錄）".
    if (m_addNew)
        mode = QStringLiteral("（新增模式）");
    else if (m_editing)
        mode = QStringLiteral("（修改模式）");
    else if (m_definition.closingText.isEmpty())
        mode = QStringLiteral("（瀏覽模式）");
    else
        mode = QStringLiteral("（瀏覽模式／共 ") + QString::number(m_recordCount) + m_definition.closingText;
    // Stored texts may hold right-to-left letters or direction controls: isolated, they can't
    // turn the mode text around.
    setWindowTitle(m_baseCaption + QStringLiteral("：") + modUI::IsolatedText(m_currentId)
                   + QStringLiteral(" - ") + modUI::IsolatedText(m_currentName) + mode);
}


void MasterDataWindow::subFormAddNew()
{
    // Remembered before the fields are cleared, so Cancel can reload and reselect this record.
    m_idBeforeEdit = boundValue();
    clearForAddNew();
    m_editing = m_addNew = true;
    subFormUserModeModify(true);
    focusForAddNew();
}

void MasterDataWindow::focusForAddNew()
{
    // When the identifier box doesn't take the focus, the first text field that does gets it.
    if (!modUI::SetFocusTextBox(m_idBox, true))
        focusFirstTextField();
}

void MasterDataWindow::forgetCurrentRecord()
{
    m_currentId.clear();
    m_currentName.clear();
}

void MasterDataWindow::focusFirstTextField()
{
    // Fields are tried in the order they were added. Controls that aren't line edits are cast to
    // null.
    for (const Field &field : m_fields)
        if (modUI::SetFocusTextBox(qobject_cast<QLineEdit *>(field.control), true))
            return;
}

// Members override this to set a new record's defaults after the clear.
void MasterDataWindow::clearForAddNew() { subFormClear(); }

void MasterDataWindow::subFormModify()
{
    if (identifierText().trimmed().isEmpty())
        return; // nothing shown to modify
    m_addNew = false;
    m_editing = true;
    subFormUserModeModify(true);
    // Both are taken from the box's untrimmed text, so Cancel reloads exactly what was shown.
    m_idBeforeEdit = m_currentId = identifierText();
    focusForModify();
}

void MasterDataWindow::focusForModify()
{
    if (!modUI::SetFocusTextBox(m_nameBox, true))
        focusFirstTextField(); // a name that may not change
}

void MasterDataWindow::subFormCancel()
{
    // Flags go down before the reload and the reselect. After an add begun with no row current,
    // m_idBeforeEdit is empty and the list is left with no row current.
    m_editing = m_addNew = false;
    subFormUserModeModify(false);
    FormLoadRecord(m_idBeforeEdit);
    setBoundValue(m_idBeforeEdit);
    subFormCaptionRefresh();
    modUI::SetFocusControl(m_list);
}

void MasterDataWindow::subFormQuit()
{
    // While editing, Esc is already handled by keyPreview as a cancel, so this closes only in
    // browse mode.
    if (!m_editing)
        closeWindow();
}
