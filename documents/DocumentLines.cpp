// Editing the item lines of a document in its grid: the editing keys, the floating cell
// editors, the pickers of products and item notes, and the line amount.
#include "documents/DocumentWindow.h"

#include "base/modMain.h"
#include "data/modDB_TORVO.h"
#include "ui/CellEditor.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "base/MsgBox.h"
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Both the main Return key and the keypad Enter key count.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The editor is a child of the grid and is kept in m_editors for commitCellEditor; its keys pass
// through editorKey first. When it loses focus, it is found again by name and handled only if it
// is still shown, so an editor already closed by Enter or Escape is left alone.
QLineEdit *DocumentWindow::createCellEditor(const QString &name, int maxLength, int kind)
{
    auto *editor = new CellEditor(
        m_grid, name, maxLength, kind, [this] { bolCellEditing = true; },
        [this, name] {
            auto *self = m_grid->findChild<QLineEdit *>(name);
            if (self && self->isVisible())
                editorLeft(self);
        });
    modUI::InstallKeyPreview(
        editor, [this, editor](QKeyEvent *event) { return editorKey(editor, event); });
    m_editors << editor;
    return editor;
}

// Three editors serve every row: the product code at its fixed length, the amount under the
// window's own name and length, and the quantity at six characters.
void DocumentWindow::createEditors()
{
    m_productEditor = createCellEditor(QStringLiteral("txtBuffProductID"),
                                       modMain::FixedLengthProductID, modUI::KindProductCode);
    m_amountEditor = createCellEditor(m_definition.amountEditor, m_definition.amountEditorLength,
                                      modUI::KindQuantity);
    m_quantityEditor = createCellEditor(QStringLiteral("txtBuffQty"), 6, modUI::KindSortOrder);
}

bool DocumentWindow::rowHasProductName(int row) const
{
    return row < m_grid->rows() && !m_grid->textMatrix(row, m_definition.lines.name).isEmpty();
}

bool DocumentWindow::rowHasProductCode(int row) const
{
    return row < m_grid->rows() && !m_grid->textMatrix(row, m_definition.lines.code).isEmpty();
}

// A row past the end, or a negative column (a column the window lacks), leaves the caret where it
// is.
void DocumentWindow::moveToCell(int row, int col)
{
    if (row >= m_grid->rows() || col < 0)
        return;
    scrollToRow(row);
    m_grid->setCurrentCell(row, col);
    modUI::SetFocusControl(m_grid);
}

void DocumentWindow::scrollToRow(int row) { modUI::GridScrollIntoView(m_grid, row); }

void DocumentWindow::appendEmptyRow()
{
    m_grid->setRows(m_grid->rows() + 1);
    FlexRowColor();
}

// The grid's current cell is copied into intCurRow/intCurCol before any line handling, because
// lineKey and the editors work from those fields. Outside edit mode, with Ctrl or Alt held, or on
// a fixed row, the key goes only to the window's preview.
bool DocumentWindow::gridKey(QKeyEvent *event)
{
    if (!bolEditing || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return keyPreview(event);
    intCurRow = m_grid->row();
    intCurCol = m_grid->col();
    if (intCurRow < m_grid->fixedRows())
        return keyPreview(event);
    if (lineKey(event) || keyPreview(event))
        return true;
    // A character the lines don't take would search the column and move to another row.
    const QString text = event->text();
    // Any printable character left over is swallowed with a beep.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        QApplication::beep();
        return true;
    }
    return false;
}

bool DocumentWindow::lineKey(QKeyEvent *event)
{
    const LineColumns &c = m_definition.lines;
    const int key = event->key();
    if (isEnter(key)) {
        gridEnter();
        return true;
    }
    if (key == Qt::Key_Delete) {
        deleteRow(intCurRow);
        return true;
    }
    if (key == Qt::Key_Insert) {
        insertRow(intCurRow);
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        return wrapArrow(key);
    // Any key other than Left or Right clears the armed wrap, so the two presses must come one
    // after the other.
    m_wrapArmed = 0;
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    // A sign starts a quantity or an amount as a digit does; its editor's filter decides.
    if (key == Qt::Key_Minus && rowHasProductName(intCurRow) &&
        (intCurCol == c.amount || intCurCol == c.quantity)) {
        typeIntoNewEditor(intCurCol, event->text());
        return true;
    }
    if (!letter && !digit)
        return false;
    // The text is built from the key code, so a letter is always upper case: pressing a without
    // Shift starts the code as "A".
    const QString typed = letter ? QString(QChar(key)) : QString(QChar('0' + key - Qt::Key_0));
    // On a row with no product, whatever column the caret is in, typing starts the code.
    if (intCurCol == c.code || !rowHasProductName(intCurRow)) {
        // A row is added at the end before the code editor opens, so a blank row stays below the
        // one being filled.
        appendEmptyRow();
        m_grid->setCurrentCell(intCurRow, c.code);
        FlexCellEdit(intCurRow, c.code, typed, true);
    } else if (digit && rowHasProductName(intCurRow) &&
               (intCurCol == c.amount || intCurCol == c.quantity)) {
        FlexCellEdit(intCurRow, intCurCol, typed, true);
    }
    return true;
}

// Left on the code and Right on the quantity wrap round the row at the second press.
bool DocumentWindow::wrapArrow(int key)
{
    const LineColumns &c = m_definition.lines;
    const int edge = key == Qt::Key_Left ? c.code : c.quantity;
    if (!m_definition.editing.wrapArrows || intCurCol != edge) {
        m_wrapArmed = 0;
        return false;
    }
    if (m_wrapArmed != key) {
        m_wrapArmed = key;
        return true;
    }
    m_wrapArmed = 0;
    moveToCell(intCurRow, key == Qt::Key_Left ? c.quantity : c.code);
    return true;
}

void DocumentWindow::gridEnter()
{
    if (!bolEditing || intCurRow < m_grid->fixedRows())
        return;
    const LineColumns &c = m_definition.lines;
    const int row = intCurRow;
    const int col = intCurCol;
    if (col == c.code) {
        // With appendOnLastRowOnly set, a row is added only near the end: with one fixed row and
        // five rows, row 4 gives 4 + 1 >= 5 and adds one, while row 3 does not.
        if (!m_definition.editing.appendOnLastRowOnly ||
            row + m_grid->fixedRows() >= m_grid->rows())
            appendEmptyRow();
        FlexCellEdit(row, col, m_grid->textMatrix(row, col), false);
    } else if (col == c.name) {
        pickProductByName(row);
    } else if ((col == c.amount || col == c.quantity) && rowHasProductName(row)) {
        FlexCellEdit(row, col, m_grid->textMatrix(row, col), false);
    } else if (col == c.note && rowHasProductName(row)) {
        pickItemNote(row);
    }
}

// Cancelling the picker changes nothing. A picked product takes the party's default unit, gets a
// new empty row below it, and the caret moves to its entry column.
void DocumentWindow::pickProductByName(int row)
{
    QString code, name;
    if (!modUI::PickRecord(productStatement(), code, name))
        return;
    const LineColumns &c = m_definition.lines;
    m_grid->setTextMatrix(row, c.name, name);
    setLineCode(row, code);
    m_grid->setTextMatrix(row, c.unitId, QString::number(intPartyUnitID));
    m_grid->setTextMatrix(row, c.unitName, strPartyUnitName);
    fillPickedProduct(row, code, name);
    appendEmptyRow();
    moveToCell(row, entryColumn());
}

// The caret moves on even when the picker is cancelled; the next row is held to the last row.
// Without a set afterNote column, it goes to the note column of a row that has a code, or else to
// the name column.
void DocumentWindow::pickItemNote(int row)
{
    QString id, note;
    const LineColumns &c = m_definition.lines;
    if (modUI::PickItem(itemNoteStatement(), id, note)) {
        m_grid->setTextMatrix(row, c.note, note);
        m_grid->setTextMatrix(row, c.noteId, id);
    }
    const int next = qMin(row + 1, m_grid->rows() - 1);
    const int after = m_definition.editing.afterNote;
    moveToCell(next, after >= 0 ? after : rowHasProductCode(next) ? c.note : c.name);
}

void DocumentWindow::copyRow(int from, int to)
{
    for (int col = 0; col < m_grid->cols(); ++col)
        m_grid->setTextMatrix(to, col, m_grid->textMatrix(from, col));
}

void DocumentWindow::emptyRow(int row)
{
    for (int col = 0; col < m_grid->cols(); ++col)
        m_grid->setTextMatrix(row, col, QString());
}

// Cancel is the default answer. The rows below move up one place and the last row is emptied, so
// the row count stays the same.
void DocumentWindow::deleteRow(int row)
{
    const QString question = QStringLiteral("是否欲刪除本列資料？") +
                             QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF) +
                             QStringLiteral("刪除本列資料，且以下儲存格資料將往上挪移。");
    if (modUI::MsgBox(question, modUI::OKCancel | modUI::Question | modUI::DefaultButton2,
                      QStringLiteral("刪除資料列")) != modUI::AnswerOK)
        return;
    m_grid->setRedraw(false);
    for (int r = row; r < m_grid->rows() - 1; ++r)
        copyRow(r + 1, r);
    emptyRow(m_grid->rows() - 1);
    m_grid->setRedraw(true);
}

// The grid grows by one row, the rows from this one down move down one place, and this row is left
// empty.
void DocumentWindow::insertRow(int row)
{
    m_grid->setRedraw(false);
    m_grid->setRows(m_grid->rows() + 1);
    for (int r = m_grid->rows() - 1; r > row; --r)
        copyRow(r - 1, r);
    emptyRow(row);
    FlexRowColor();
    m_grid->setRedraw(true);
}

// Columns other than code, amount and quantity have no editor, and the call does nothing.
void DocumentWindow::FlexCellEdit(int row, int col, const QString &text, bool typed)
{
    const LineColumns &c = m_definition.lines;
    QLineEdit *editor = col == c.code       ? m_productEditor
                        : col == c.amount   ? m_amountEditor
                        : col == c.quantity ? m_quantityEditor
                                            : nullptr;
    if (!editor)
        return;
    if (editor == m_quantityEditor) {
        // Every quantity editor takes what the line's unit allows (taels, or a decimal point
        // for a weighed unit); the window's kind may still refuse a sign.
        const auto unit = qint16(m_grid->textMatrix(row, c.unitId).toDouble());
        modUI::AttachTextBox(editor, m_definition.editing.quantityKind, {},
                             unit == modSystem_TORVO::CattyUnitID);
        modUI::SetQuantityUnit(editor, unit);
    }
    openCellEditor(editor, row, col, text, typed);
}

void DocumentWindow::openCellEditor(QLineEdit *editor, int row, int col, const QString &text,
                                    bool typed)
{
    intCurRow = row;
    intCurCol = col;
    bolCellEditing = true;
    modUI::OpenCellEditor(editor, m_grid, row, col, text, typed);
}

// The editor is opened empty, and the typed character is then sent to it as a key press, so the
// editor's own filter decides whether a sign such as "-" is taken; if the editor did not open,
// nothing is sent.
void DocumentWindow::typeIntoNewEditor(int col, const QString &typed)
{
    FlexCellEdit(intCurRow, col, QString(), true);
    QWidget *editor = QApplication::focusWidget();
    if (!bolCellEditing || !qobject_cast<QLineEdit *>(editor))
        return;
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(editor, &key);
}

bool DocumentWindow::editorKey(QLineEdit *editor, QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & Qt::ControlModifier)
        return keyPreview(event);
    if (key == Qt::Key_Escape) {
        // Leaving the editor takes in a changed text: what was typed is dropped first.
        editor->setText(m_grid->textMatrix(intCurRow, intCurCol));
        closeEditor(editor, true);
        return true;
    }
    // The grid under an open editor stays where it is: the editor's text is its cell's.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    // All other keys, Enter excepted, go to the editor itself.
    if (!isEnter(key))
        return false;
    acceptEditor(editor);
    return true;
}

void DocumentWindow::acceptEditor(QLineEdit *editor)
{
    if (editor == m_productEditor)
        acceptProductCode();
    else if (editor == m_amountEditor)
        acceptAmount();
    else if (editor == m_quantityEditor)
        acceptQuantity();
    else
        editorEntered(editor);
}

// Only the first visible editor is handled. The result is true when no editor is open or the open
// one was closed, and false when accepting it kept it open, as an unknown product code does.
bool DocumentWindow::commitCellEditor()
{
    for (QLineEdit *editor : std::as_const(m_editors)) {
        if (!editor->isVisible())
            continue;
        // An editor left as its cell reads has nothing to take in, nor to check.
        if (editor->text() == m_grid->textMatrix(intCurRow, intCurCol))
            closeEditor(editor, false);
        else
            acceptEditor(editor);
        return !editor->isVisible();
    }
    return true;
}

// A click elsewhere takes the text in as Enter would, and the focus stays where it went.
void DocumentWindow::editorLeft(QLineEdit *editor)
{
    // The widget that took the focus is noted before the commit, because the commit can move the
    // focus to the grid or show a message box. QPointer becomes null if that widget is destroyed
    // in the meantime.
    const QPointer<QWidget> target = QApplication::focusWidget();
    if (commitCellEditor() && target && target != editor && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

void DocumentWindow::closeEditor(QLineEdit *editor, bool focusGrid)
{
    // The grid takes the keys before the editor goes: a focused box that hides passes the
    // focus on as Tab would, which moves a grid's current cell.
    if (focusGrid || editor->hasFocus())
        modUI::SetFocusControl(m_grid);
    editor->hide();
    bolCellEditing = false;
}

// The old and new codes are compared without regard to case, so changing "ab01" to "AB01" does not
// count as a replaced product; an empty cell never counts either.
void DocumentWindow::setLineCode(int row, const QString &code)
{
    const QString before = m_grid->textMatrix(row, m_definition.lines.code);
    m_grid->setTextMatrix(row, m_definition.lines.code, code);
    if (!before.isEmpty() && before.compare(code, Qt::CaseInsensitive) != 0)
        lineProductReplaced(row);
}

void DocumentWindow::acceptProductCode()
{
    const QString code = m_productEditor->text().trimmed();
    // An unknown code is reported in a warning box, and the editor stays open with the focus.
    if (!modDB_TORVO::IsProductID(code, true)) {
        modUI::SetFocusTextBox(m_productEditor, true);
        return;
    }
    const int row = intCurRow;
    closeEditor(m_productEditor, false);
    setLineCode(row, code);
    FlexFillProduct(code, row);
    FlexLineSubTotal(row); // the new product's cost or price, the line's quantity
    moveToCell(row, entryColumn());
}

void DocumentWindow::acceptAmount()
{
    const int row = intCurRow;
    const LineColumns &c = m_definition.lines;
    // Only the leading number of the text is used ("12.5x" gives 12.5); it is kept as a float and
    // written back through plainNumber with 7.
    const float amount = float(QuantityText::parseLeadingNumber(m_amountEditor->text()));
    closeEditor(m_amountEditor, false);
    // With no quantity column, the amount is stored as typed; the editor's text can still be read
    // after it is hidden.
    if (c.quantity < 0) { // the amount is the line's last entry: on to the next line
        m_grid->setTextMatrix(row, c.amount, m_amountEditor->text());
        const int next = qMin(row + 1, m_grid->rows() - 1);
        moveToCell(next, rowHasProductName(next) ? c.amount : c.code);
        return;
    }
    m_grid->setTextMatrix(row, c.amount, QuantityText::plainNumber(double(amount), 7));
    FlexLineSubTotal(row);
    moveToCell(row, entryColumn());
}

// Where the caret goes once a line has its product: the quantity, or the unit amount.
int DocumentWindow::entryColumn() const
{
    const LineColumns &c = m_definition.lines;
    return c.quantity >= 0 ? c.quantity : c.amount;
}

void DocumentWindow::acceptQuantity()
{
    const int row = intCurRow;
    const LineColumns &c = m_definition.lines;
    closeEditor(m_quantityEditor, false);
    // The quantity is stored as typed, and the line's subtotal is worked out again from it.
    m_grid->setTextMatrix(row, c.quantity, m_quantityEditor->text());
    FlexLineSubTotal(row);
    const int next = qMin(row + 1, m_grid->rows() - 1);
    const LineEditing &e = m_definition.editing;
    if (e.afterQuantity >= 0)
        moveToCell(row, e.afterQuantity);
    else
        moveToCell(next, rowHasProductCode(next) ? c.quantity : e.emptyRowColumn);
}

// Commas are removed only for grouped amounts, so "1,250" reads as 1250 there and fails to parse
// elsewhere.
std::optional<double> DocumentWindow::amountOf(const QString &text) const
{
    QString plain = text.trimmed();
    if (m_definition.amountGrouped)
        plain.remove(QLatin1Char(','));
    return QuantityText::parseNumber(plain);
}

// Nothing is done unless the window has subtotal, amount and quantity columns. A quantity in the
// catty unit is converted to catties before it is multiplied.
void DocumentWindow::FlexLineSubTotal(int row)
{
    const LineColumns &c = m_definition.lines;
    if (c.subtotal < 0 || c.amount < 0 || c.quantity < 0)
        return;
    const QString qtyText = m_grid->textMatrix(row, c.quantity);
    const QString amountText = m_grid->textMatrix(row, c.amount);
    const std::optional<double> amount = amountOf(amountText);
    const qint16 unit = qint16(m_grid->textMatrix(row, c.unitId).toDouble());
    const std::optional<double> qty = unit == modSystem_TORVO::CattyUnitID
                                          ? modSystem_TORVO::ConvertCattyTaelToCatty(qtyText)
                                          : QuantityText::parseNumber(qtyText.trimmed());
    if (!qty || !amount) { // an amount of a quantity no longer there would mislead
        m_grid->setTextMatrix(row, c.subtotal, QString());
        return;
    }
    const QString text = QuantityText::groupedWhole(*qty * *amount);
    // A product that groups to "0" leaves the subtotal cell empty rather than showing zero.
    m_grid->setTextMatrix(row, c.subtotal, text == QLatin1String("0") ? QString() : text);
}
