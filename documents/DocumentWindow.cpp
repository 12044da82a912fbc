/*
 * Builds the shared window for one kind of trading document and routes its toolbar, keys and list
 * picks to the subForm steps. The constructor only keeps the Definition. The member's constructor
 * then calls build(), which creates the toolbar, head, grid and list, lays them out and hooks up
 * the key previews. The first showEvent runs Form_Load once to set the caption, enter browse mode,
 * prepare the grid, list the documents and load the first one. While editing, toolbar buttons and
 * shortcuts commit an open cell editor before acting. m_settingList keeps programmatic list moves
 * from loading a document.
 */
#include "documents/DocumentWindow.h"
#include "documents/ListedDocuments.h"

#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "ui/Panels.h"
#include "ui/PagedListModel.h"
#include "ui/RowList.h"
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Width given to every caption panel of the head that addPanel makes.
constexpr int LabelWidth = 80;

// Entering the list selects nothing by itself: a document loads when one is picked.
class DocumentList : public RowList
{
public:
    using RowList::RowList;

protected:
    // An item view given the focus with no current row makes its first row current, which
    // would load that document over the one shown (a head without lines is not listed).
    void focusInEvent(QFocusEvent *event) override
    {
        // With a current row, the list's usual handling runs unchanged.
        if (currentIndex().isValid()) {
            RowList::focusInEvent(event);
            return;
        }
        // Calling the scroll area's handler directly passes over the item view's, and with it the
        // row that handler would make current.
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
    }

    // A document's number typed goes to it, whether or not its page was read yet.
    void keyboardSearch(const QString &search) override
    {
        // Only a PagedListModel can find a number beyond the rows already read; with any other
        // model, or an empty search, typing finds nothing.
        auto *paged = qobject_cast<PagedListModel *>(model());
        if (!paged || search.isEmpty())
            return;
        // Keys arriving within the application's keyboard input interval add to one search. For
        // example, with a 400 ms interval, "A" then "1" 200 ms later searches "A1", while a longer
        // pause starts again from "1".
        if (!m_typing.isValid() || m_typing.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_typed += search;
        int row = -1;
        // The lookup may read pages, so it runs under a procedure named after the window; row
        // stays -1 unless it returns a match.
        Procedure::Run(window()->objectName() + QStringLiteral(".lstMain_KeyPress"),
                       [&] { row = paged->rowStartingWith(m_typed); });
        m_typing.start(); // the pause is the user's, not the reading's
        // Making the row current fires currentRowChanged, and listPicked then loads that document.
        if (row >= 0)
            setCurrentIndex(paged->index(row, 0));
    }

private:
    // The text typed so far in the current burst of keys.
    QString m_typed;
    // Invalid until the first key, so the first search always starts empty.
    QElapsedTimer m_typing;
};

} // namespace

// These keys are the ones dispatch knows, except Import and Export, which createControls hides and
// disables; dispatch sends any other key to memberButton.
QList<modUI::ToolButtonEntry> DocumentWindow::StandardToolButtons()
{
    return {
        {QStringLiteral("AddNew"), QStringLiteral("　新增　"),
         QStringLiteral("新增一筆記錄（快速鍵：Ctrl + N）")},
        {QStringLiteral("Modify"), QStringLiteral("修改"),
         QStringLiteral("修改目前的紀錄（快速鍵：F2）")},
        {QStringLiteral("Nullify"), QStringLiteral("作廢"), QStringLiteral("作廢目前的紀錄")},
        {QString(), QString(), QString()},
        {QStringLiteral("Cancel"), QStringLiteral("取消"),
         QStringLiteral("取消目前的編輯作業（快速鍵：ESC）")},
        {QStringLiteral("Save"), QStringLiteral("儲存"),
         QStringLiteral("儲存目前的修改（快速鍵：Ctrl + S）")},
        {QString(), QString(), QString()},
        {QStringLiteral("Import"), QStringLiteral("匯入"),
         QStringLiteral("從其它單據匯入紀錄至目前的單據")},
        {QStringLiteral("Export"), QStringLiteral("匯出"), QStringLiteral("將目前的紀錄匯出")},
        {QStringLiteral("Find"), QStringLiteral("尋找"), QStringLiteral("尋找特定單據")},
        {QStringLiteral("Print"), QStringLiteral("列印"),
         QStringLiteral("列印目前的單據紀錄（快速鍵：Ctrl + P）")},
        {QStringLiteral("Quit"), QStringLiteral("離開"),
         QStringLiteral("離開現有的單據功能（快速鍵：ESC）")},
    };
}

// Only names the window here; no control exists until the member calls build().
DocumentWindow::DocumentWindow(const QString &objectName, Definition definition, QWidget *parent)
    : QWidget(parent), m_definition(std::move(definition))
{
    setObjectName(objectName);
    setWindowTitle(m_definition.caption);
}

void DocumentWindow::build()
{
    // The controls must exist first, since keyPreview reads the toolbar's buttons.
    createControls();
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

QLabel *DocumentWindow::addPanel(const QString &objectName, const QString &text)
{
    QLabel *panel = modUI::CreateLabelPanel(text, m_head, LabelWidth);
    panel->setObjectName(objectName);
    return panel;
}

void DocumentWindow::createControls()
{
    m_toolBar = modUI::CreateToolBar(this, QStringLiteral("tlbMain"), m_definition.toolButtons,
                                     [this](const QString &key) { toolBarClicked(key); });
    // Import and Export start hidden and disabled for every kind of document.
    for (const char *key : {"Import", "Export"}) {
        QAction *button = modUI::ToolBarButton(m_toolBar, QLatin1String(key));
        button->setVisible(false);
        button->setEnabled(false);
    }

    m_head = new QWidget(this);
    m_orderIdPanel = modUI::CreateValuePanel(m_head, 160);
    m_orderIdPanel->setObjectName(QStringLiteral("sspOrderID"));
    m_nullifyPanel = modUI::CreateLabelPanel(QStringLiteral("（已作廢）"), m_head, 100);
    m_nullifyPanel->setObjectName(QStringLiteral("sspNullify"));
    m_nullifyPanel->setStyleSheet(QStringLiteral("color: red;"));
    m_nullifyPanel->hide();
    m_orderDate = new QLineEdit(m_head);
    m_orderDate->setObjectName(QStringLiteral("txtOrderDate"));
    m_orderDate->setMaxLength(10);
    m_orderDate->setFixedWidth(110);
    modUI::AttachTextBox(m_orderDate, modUI::KindDate);
    m_selectDate = modUI::CreatePickButton(m_head, QStringLiteral("cmdSelectOrderDate"));
    connect(m_selectDate, &QPushButton::clicked, this, [this] { pickOrderDate(); });
    m_operatorPanel = modUI::CreateValuePanel(m_head, 120);
    m_operatorPanel->setObjectName(QStringLiteral("sspOperatorName"));
    m_note = new QLineEdit(m_head);
    m_note->setObjectName(QStringLiteral("txtNote"));
    m_note->setMaxLength(32);
    modUI::AttachTextBox(m_note, modUI::KindFree);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid; Enter and the arrows move in it
    // Enter goes on through the head: the date, the note, then the lines.
    modUI::SetTextBoxLinks(m_orderDate, {nullptr, m_note, nullptr, nullptr});
    modUI::SetTextBoxLinks(m_note, {m_orderDate, nullptr, nullptr, m_grid});
    // Keys on the grid go first to gridKey, the line-editing handler.
    modUI::InstallKeyPreview(m_grid, [this](QKeyEvent *event) { return gridKey(event); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        // The clicked cell is stored in intCurRow and intCurCol before gridEnter runs.
        intCurRow = m_grid->row();
        intCurCol = m_grid->col();
        gridEnter();
    });
    createEditors();

    m_list = new DocumentList(this);
    m_list->setObjectName(QStringLiteral("lstMain"));
    m_list->setFixedWidth(270);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model's reads are reported under the window's subFormListRefresh procedure name.
    m_listModel = new PagedListModel(objectName() + QStringLiteral(".subFormListRefresh"), m_list);
    m_list->setModel(m_listModel);
    m_listed = new ListedDocuments(m_definition.headTable, m_definition.detailTable, this);
    // Counting the list for a key, before or after it, is left to ListedDocuments' statement.
    m_listModel->setCounter(
        [this](const QString &key, bool after) { return m_listed->countStatement(key, after); });
    // When ListedDocuments finds heads without lines, the list is rebuilt where it stood.
    connect(m_listed, &ListedDocuments::headsWithoutLinesFound, this, [this] { relist(); });
    // Changing the current row loads a document; double-clicking loads it and then starts
    // modifying.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { listPicked(); });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { listOpened(); });
    modUI::InstallKeyPreview(m_list, [this](QKeyEvent *event) { return listKey(event); });
    // Layout comes last because it places every control made above, including the member's party
    // controls.
    createLayout();
}

void DocumentWindow::createLayout()
{
    m_headLayout = new QGridLayout(m_head);
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    m_headLayout->setVerticalSpacing(4);
    auto row = [this](int at, QLabel *label, const QList<QWidget *> &controls) {
        auto *line = new QHBoxLayout;
        for (QWidget *control : controls)
            line->addWidget(control);
        line->addStretch();
        m_headLayout->addWidget(label, at, 0);
        m_headLayout->addLayout(line, at, 1);
    };
    row(0, addPanel(QStringLiteral("SSPanel17"), QStringLiteral("單據編號")),
        {m_orderIdPanel, m_nullifyPanel});
    // The party controls span both columns of row 1; a member returning null leaves that row
    // empty.
    if (QWidget *party = createPartyControls()) {
        party->setParent(m_head);
        m_headLayout->addWidget(party, 1, 0, 1, 2);
    }
    row(2, addPanel(QStringLiteral("SSPanel1"), QStringLiteral("單據日期")),
        {m_orderDate, m_selectDate, addPanel(QStringLiteral("SSPanel3"), QStringLiteral("操作員")),
         m_operatorPanel});
    row(3, addPanel(QStringLiteral("SSPanel5"), QStringLiteral("單據備註")), {m_note});
    m_note->setMinimumWidth(360);

    auto *left = new QVBoxLayout;
    left->addWidget(m_head);
    left->addWidget(m_grid, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);
    // The whole line shows without scrolling sideways where the screen has the room; on a
    // 1024×768 screen the window still fits, and the lines scroll.
    int width = 0;
    for (const Column &column : m_definition.columns)
        width += FlexGrid::twipsToPixels(column.twips);
    // The 24 pixels are added to the columns' total width. Example: columns totalling 700 px give
    // a preferred 724 and a minimum of 640, while 500 px gives 524 for both.
    m_grid->setPreferredSize(QSize(width + 24, 320));
    m_grid->setMinimumSize(qMin(width + 24, 640), 320);
}

void DocumentWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Form_Load runs on the first show only; later shows, such as after a minimise, keep the
    // loaded state.
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void DocumentWindow::Form_Load()
{
    // Each step runs under the Form_Load procedure. Their order matters: the grid is prepared
    // before the list is filled, the first document loads from the list, and the caption is
    // refreshed after that load.
    Procedure proc = procedure("Form_Load");
    proc.step([&] { strFormCaption = m_definition.caption; });
    proc.step([&] { subFormUserModeModify(false); });
    proc.step([&] {
        FlexInitial(false);
        FlexRowColor();
    });
    proc.step([&] { subFormListRefresh(); });
    proc.step([&] { subFormLoadFirst(); });
    proc.step([&] { subFormCaptionRefresh(); });
    proc.step([&] {
        // Inside an MDI frame, the frame itself is moved to the workspace's top-left corner.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->move(0, 0);
    });
}

void DocumentWindow::toolBarClicked(const QString &key)
{
    procedure("tlbMain_ButtonClick").step([&] {
        // While editing, an open cell editor is committed first; if its checks keep it open, the
        // button does nothing.
        if (!bolEditing || commitCellEditor())
            dispatch(key);
    });
}

// Print goes through printShown rather than straight to subFormPrint, so its empty-number and
// database checks apply.
void DocumentWindow::dispatch(const QString &key)
{
    if (key == QLatin1String("AddNew"))
        subFormAddNew();
    else if (key == QLatin1String("Modify"))
        subFormModify();
    else if (key == QLatin1String("Nullify"))
        subFormDelete();
    else if (key == QLatin1String("Cancel"))
        subFormCancel();
    else if (key == QLatin1String("Save"))
        subFormSave();
    else if (key == QLatin1String("Print"))
        printShown();
    else if (key == QLatin1String("Find"))
        subFormFind();
    else if (key == QLatin1String("Quit"))
        closeWindow();
    else
        memberButton(key);
}

// Shortcuts follow the toolbar's enabled state, so they obey the same mode rules as the buttons.
bool DocumentWindow::buttonEnabled(const char *key) const
{
    return modUI::ToolBarButton(m_toolBar, QLatin1String(key))->isEnabled();
}

// Returns true when the key is consumed. While editing, only Escape, Ctrl+S and Ctrl+Q are taken
// here; in browse mode Insert, Ctrl+N, Ctrl+P and F2 are.
bool DocumentWindow::keyPreview(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (bolCellEditing)
            return false; // the open cell editor closes itself
        if (bolEditing)
            subFormCancel();
        else
            closeWindow();
        return true;
    }
    if (bolEditing) {
        if (!ctrl || (key != Qt::Key_S && key != Qt::Key_Q))
            return false;
        // If the cell editor stays open, the key is swallowed and neither the save nor the close
        // happens.
        if (!commitCellEditor())
            return true;
        if (key == Qt::Key_S)
            subFormSave();
        else
            closeWindow();
        return true;
    }
    if (key == Qt::Key_Insert || (ctrl && key == Qt::Key_N))
        subFormAddNew();
    else if (ctrl && key == Qt::Key_P && m_definition.ctrlPrints) {
        if (!bolNullified && buttonEnabled("Print")) // failures reported as the toolbar's
            procedure("tlbMain_ButtonClick").step([&] { printShown(); });
    } else if (key == Qt::Key_F2) {
        if (buttonEnabled("Modify"))
            subFormModify();
    } else
        return false;
    return true;
}

bool DocumentWindow::listKey(QKeyEvent *event)
{
    // While editing, the list's keys behave as the window's.
    if (bolEditing)
        return keyPreview(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (buttonEnabled("Modify"))
            subFormModify();
        // Enter and Delete are consumed even when their button is disabled, so the list never
        // handles them itself.
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        if (buttonEnabled("Nullify"))
            subFormDelete();
        return true;
    }
    return keyPreview(event);
}

void DocumentWindow::listPicked()
{
    // Rows made current by setBoundValue, or moved during editing, never replace the document
    // shown.
    if (m_settingList || bolEditing)
        return;
    const QString picked = boundValue();
    if (!picked.trimmed().isEmpty())
        showDocument(picked);
}

void DocumentWindow::listOpened()
{
    const QString value = boundValue();
    // A document that fails to load is not opened for modifying; a blank entry skips the load but
    // may still start modifying.
    if (!value.trimmed().isEmpty() && !showDocument(value))
        return;
    if (buttonEnabled("Modify"))
        subFormModify();
}

QString DocumentWindow::boundValue() const
{
    // The document number travels in the row's UserRole data; with no current row this is an empty
    // string.
    return m_list->currentIndex().data(Qt::UserRole).toString();
}

void DocumentWindow::setBoundValue(const QString &value)
{
    // m_settingList stays true until the function returns, so the currentRowChanged it triggers
    // loads nothing.
    const QScopedValueRollback<bool> quiet(m_settingList, true);
    // The entry may lie beyond the pages read so far: finding it reads its page.
    procedure("subFormListRefresh").step([&] {
        const int row = m_listModel->rowOfKey(value);
        if (row < 0) {
            // A number not in the list leaves no entry current, rather than one for another
            // document.
            m_list->selectionModel()->clearCurrentIndex();
            return;
        }
        m_list->setCurrentIndex(m_listModel->index(row));
        m_list->scrollTo(m_list->currentIndex());
    });
}

void DocumentWindow::closeWindow()
{
    // Inside an MDI workspace the frame is closed, so the whole subwindow goes rather than just
    // its content.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void DocumentWindow::pickOrderDate()
{
    QString date;
    // On the date the box holds: Enter, Enter keeps it rather than taking today.
    if (modUI::PickDateText(date, m_orderDate->text().trimmed()))
        m_orderDate->setText(date);
}

// No paper is printed from nothing: a database out of reach is said once and shows no preview.
void DocumentWindow::printShown()
{
    // With no number in the number panel, nothing is printed.
    if (m_orderIdPanel->text().isEmpty() || !modConn::DatabaseReachable())
        return;
    subFormPrint();
}

QString DocumentWindow::printValue(const QString &sql)
{
    // The statement is kept so that a failure report can name it.
    m_lastSql = sql;
    return modDB::GetString(sql); // a failed statement throws; the report then shows no preview
}

// The document printed is the one on screen, whose number the number panel shows.
void DocumentWindow::printDocument(DocumentReports::Kind kind,
                                   const DocumentReports::HeadValues &values)
{
    // Recorded before Print for the same reason, since Print runs this command and may fail.
    m_lastSql = DocumentReports::Command(kind);
    DocumentReports::Print(kind, m_orderIdPanel->text(), values, this);
}
