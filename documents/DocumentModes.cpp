// The window's three modes (browse, add, modify), the caption and the nullified look.
#include "documents/DocumentWindow.h"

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
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

// Moves every control between browsing and editing. Toolbar actions are matched by the string in
// their data: Cancel and Save are enabled only while editing, Import and Export keep whatever
// state they had, and every other action is enabled only while browsing. The caption is refreshed
// after the guarded step, so the mode tag follows the new flags.
void DocumentWindow::subFormUserModeModify(bool editing)
{
    Procedure proc = procedure("subFormUserModeModify");
    proc.step([&] {
        for (QAction *button : m_toolBar->actions()) {
            const QString key = button->data().toString();
            if (key == QLatin1String("Cancel") || key == QLatin1String("Save"))
                button->setEnabled(editing);
            else if (key != QLatin1String("Import") && key != QLatin1String("Export"))
                button->setEnabled(!editing);
        }
        // The list is locked while editing, so choosing another entry cannot replace the document
        // being edited.
        m_list->setEnabled(!editing);
        // Only line edits, push buttons and labels in the head follow the mode. Widgets of any
        // other type in the head keep their state.
        for (QWidget *control : m_head->findChildren<QWidget *>())
            if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPushButton *>(control) ||
                qobject_cast<QLabel *>(control))
                control->setEnabled(editing);
        for (QLineEdit *editor : m_editors)
            editor->setEnabled(editing);
        // When modifying a stored document, the party code box and its pick button stay disabled,
        // so the document keeps its party. In add mode they stay enabled. With no party row,
        // partyControls is empty and nothing changes.
        if (editing && !bolAddNew)
            for (QWidget *control : partyControls())
                control->setEnabled(false);
        // This runs last because, while browsing, it sets Nullify, Modify and Print again from the
        // shown number and the nullified flag, overriding the generic toolbar loop above.
        subFormNullifyLook(bolNullified);
    });
    subFormCaptionRefresh();
}

// The nullify panel is shown only for a nullified document, and the grid font is struck through
// only then. While browsing, Nullify, Modify and Print are enabled only when a number is shown and
// the document is not nullified.
void DocumentWindow::subFormNullifyLook(bool nullified)
{
    m_nullifyPanel->setVisible(nullified);
    m_nullifyPanel->setEnabled(nullified);
    // With no document shown there is nothing to modify, nullify or print either.
    const bool shown = !m_orderIdPanel->text().trimmed().isEmpty();
    // While editing, these buttons are left as the mode switch set them.
    if (!bolEditing)
        for (const char *key : {"Nullify", "Modify", "Print"})
            modUI::ToolBarButton(m_toolBar, QLatin1String(key))->setEnabled(shown && !nullified);
    QFont font = m_grid->font();
    font.setStrikeOut(nullified);
    m_grid->setFont(font);
}

// The title is the form caption, a full-width colon, the current number and a mode tag. Adding
// wins over editing. Only browsing adds the nullified mark, the item count (when the definition
// asks for it) and the document count. For example, browsing 12 documents with no line count
// shown, the title ends in the number followed by （瀏覽模式／共 12 張單據）.
void DocumentWindow::subFormCaptionRefresh()
{
    QString mode;
    if (bolAddNew)
        mode = QStringLiteral("（新增模式）");
    else if (bolEditing)
        mode = QStringLiteral("（修改模式）");
    else {
        if (bolNullified)
            mode = QStringLiteral("〔已作廢〕");
        if (m_definition.captionLineCount)
            mode += QStringLiteral("〔共 ") + QString::number(lngItemCount) +
                    QStringLiteral(" 筆品項〕");
        mode += QStringLiteral("（瀏覽模式／共 ") + QString::number(lngOrderCount) +
                QStringLiteral(" 張單據）");
    }
    setWindowTitle(strFormCaption + QStringLiteral("：") + strOrderID + mode);
}

void DocumentWindow::subFormAddNew()
{
    // A new document takes its date from the server: out of reach, nothing starts.
    if (!modConn::DatabaseReachable())
        return;
    // Kept so Cancel can reload the entry that was bound before the new document was started.
    strIdBeforeEdit = boundValue();
    // bolAddNew has to be set before the mode switch below, or the party controls would be
    // disabled as they are when modifying.
    bolAddNew = bolEditing = true;
    bolNullified = false;
    subFormUserModeModify(true);
    FlexInitial(false);
    FlexRowColor();
    m_orderIdPanel->clear();
    strOrderID.clear();
    m_note->clear();
    m_operatorPanel->setText(modMain::NameUserLogin);
    m_orderDate->setText(modMain::GetNextDateText());
    m_nullifyPanel->hide();
    subFormCaptionRefresh();
    startPartyChoice();
}

// Does nothing when no number is shown or the document is nullified. The number is kept in
// strIdBeforeEdit so Cancel can reload the stored version.
void DocumentWindow::subFormModify()
{
    if (m_orderIdPanel->text().trimmed().isEmpty() || bolNullified)
        return;
    bolAddNew = false;
    bolEditing = true;
    subFormUserModeModify(true);
    strOrderID = strIdBeforeEdit = m_orderIdPanel->text();
    // Some definitions add a blank line so new items can be typed at the end of the grid.
    if (m_definition.modifyAddsRow)
        appendEmptyRow();
    modUI::SetFocusGrid(m_grid, true);
}

void DocumentWindow::subFormCancel()
{
    // Both flags are cleared before the mode switch, so the browse-only buttons are enabled again.
    bolEditing = bolAddNew = false;
    subFormUserModeModify(false);
    // If the kept number cannot be loaded (an abandoned add with nothing shown before it, or a
    // document that no longer exists), the window is emptied. When there are no documents at all,
    // the buttons that need one are also disabled.
    if (!FormLoadRecord(strIdBeforeEdit)) {
        if (lngOrderCount == 0)
            subFormListEmpty();
        else
            subFormClear();
    }
    setBoundValue(strIdBeforeEdit);
    subFormCaptionRefresh();
    modUI::SetFocusControl(m_list);
}

void DocumentWindow::subFormClear()
{
    strOrderID.clear();
    m_orderIdPanel->clear();
    clearParty();
    m_note->clear();
    m_orderDate->clear();
    m_operatorPanel->clear();
    lngItemCount = 0;
    // Resetting the flag before the look is applied removes the strikeout and hides the nullify
    // panel.
    bolNullified = false;
    FlexInitial(false);
    FlexRowColor();
    subFormNullifyLook(false);
}

void DocumentWindow::subFormListEmpty()
{
    // Find is disabled here too, since there is nothing to search among. subFormClear then empties
    // the number, which keeps Nullify, Modify and Print disabled.
    for (const char *key : {"Modify", "Nullify", "Print", "Find"})
        modUI::ToolBarButton(m_toolBar, QLatin1String(key))->setEnabled(false);
    subFormClear();
}
