// The price list's editing: the grid keys, the floating price and cost editors, the marking of
// changed cells, and the save of every flagged row in one transaction.
#include "reports/frmBF_ProductPriceList.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "ui/CellEditor.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "base/MsgBox.h"
#include "ui/ToolBar.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>

namespace {

// Blue marks an edited value that differs from the stored one; black is written back when it
// matches.
const QColor ChangedColor(0, 0, 255);

// Both the main keyboard's Return and the keypad's Enter count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The digit of a key on the main keyboard or the keypad; -1 for any other key.
int digitOf(const QKeyEvent *event)
{
    const int key = event->key();
    // Keypad digits report the same Qt::Key_0 to Key_9 codes, with only a keypad modifier added.
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

bool isNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

bool frmBF_ProductPriceList::rowHasProductName(int row) const
{
    // Rows outside the data range, or without a product name, cannot be edited.
    return row >= m_grid->fixedRows() && row < m_grid->rows() &&
           !m_grid->textMatrix(row, ColName).isEmpty();
}

bool frmBF_ProductPriceList::gridKey(QKeyEvent *event)
{
    // Ctrl and Alt combinations go straight to the window's shortcuts, such as Ctrl+E for export.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return keyPreview(event);
    // The current cell is cached here, because gridEnter and the editors write back to intCurRow
    // and intCurCol.
    intCurRow = m_grid->row();
    intCurCol = m_grid->col();
    const int digit = digitOf(event);
    if (isEnter(event->key())) {
        gridEnter();
        return true;
    }
    // A digit opens the editor with that digit as its first text. In any other column, or on a row
    // without a name, the digit is swallowed.
    if (digit >= 0) {
        if ((intCurCol == ColNewPrice || intCurCol == ColNewCost) && rowHasProductName(intCurRow))
            FlexCellEdit(intCurRow, intCurCol, QString::number(digit), true);
        return true;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        return true; // typing does not search the grid
    // Any key keyPreview does not take returns false and is left to the grid.
    return keyPreview(event);
}

void frmBF_ProductPriceList::gridEnter()
{
    // Enter opens the editor on the cell's current text rather than typed text.
    if ((intCurCol == ColNewPrice || intCurCol == ColNewCost) && rowHasProductName(intCurRow))
        FlexCellEdit(intCurRow, intCurCol, m_grid->textMatrix(intCurRow, intCurCol), false);
}

void frmBF_ProductPriceList::FlexCellEdit(int row, int col, const QString &text, bool typed)
{
    // The editor's cell is recorded so that acceptEditor writes to the cell where editing began;
    // ColNewPrice uses the price editor and any other column the cost editor.
    intCurRow = row;
    intCurCol = col;
    modUI::OpenCellEditor(col == ColNewPrice ? m_priceEditor : m_costEditor, m_grid, row, col,
                          text, typed);
}

bool frmBF_ProductPriceList::editorKey(QLineEdit *editor, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        const int row = intCurRow;
        const int col = intCurCol;
        if (confirmLeave()) {
            closeWindow();
            return true;
        }
        // Without leaving, Escape hides the editor and discards what was typed.
        closeEditor(editor, true);
        m_grid->setCurrentCell(row, col); // the answered question must not move the caret
        return true;
    }
    if (isEnter(key)) {
        acceptEditor(editor);
        return true;
    }
    // F5 and Ctrl combinations still reach the window's keys; returning false leaves every other
    // key to the line edit.
    if (key == Qt::Key_F5 || event->modifiers() & Qt::ControlModifier)
        return keyPreview(event);
    return false;
}

void frmBF_ProductPriceList::acceptEditor(QLineEdit *editor)
{
    const int row = intCurRow;
    const int col = intCurCol;
    // The editor is hidden before its text is read, and the caret is put back on the edited cell
    // before the value is written and the row is marked.
    closeEditor(editor, false);
    m_grid->setCurrentCell(row, col);
    m_grid->setTextMatrix(row, col, PriceListEntry(editor->text()));
    FlexMarkRow(row);
    // On the last row the caret stays where it is.
    if (row + 1 < m_grid->rows())
        m_grid->setCurrentCell(row + 1, col);
    // Scrolls to whichever row is now current: the next row, or the same row when it was the last.
    modUI::GridScrollToRow(m_grid, m_grid->row());
    modUI::SetFocusGrid(m_grid);
}

void frmBF_ProductPriceList::closeEditor(QLineEdit *editor, bool focusGrid)
{
    editor->hide();
    if (focusGrid)
        modUI::SetFocusGrid(m_grid);
}

void frmBF_ProductPriceList::closeEditors()
{
    // Hides an editor still open without writing its text, so a save sees only accepted values.
    for (QLineEdit *editor : {m_priceEditor, m_costEditor})
        if (editor->isVisible())
            closeEditor(editor, false);
}

// An edited value that differs from the stored one is blue and flags the row for the save; a
// value column never edited is empty and counts for nothing.
void frmBF_ProductPriceList::FlexMarkRow(int row)
{
    bool changed = false;
    for (int col : {int(ColNewPrice), int(ColNewCost)}) {
        const QString value = m_grid->textMatrix(row, col);
        if (value.isEmpty())
            continue;
        // Values are compared as text, so "10.0" against a stored "10" counts as changed.
        const bool differs = value != m_grid->textMatrix(row, col == ColNewPrice ? ColPrice : ColCost);
        m_grid->setCellForeColor(row, col, differs ? ChangedColor : QColor(Qt::black));
        changed = changed || differs;
    }
    // bolDirty is only ever raised here; a row whose values return to the stored ones clears its
    // flag but not bolDirty.
    bolDirty = bolDirty || changed;
    m_grid->setTextMatrix(row, ColFlag, changed ? QStringLiteral("1") : QString());
}

QString frmBF_ProductPriceList::updateStatement(int row) const
{
    const QString price = m_grid->textMatrix(row, ColNewPrice);
    const QString cost = m_grid->textMatrix(row, ColNewCost);
    // Example: price "12" and cost "8" give "UPDATE [BF_Product] SET Price = 12,Cost = 8  WHERE
    // ProductID = 'code'". A column that is not a number is left out, and a row with neither gives
    // an empty statement.
    const QString pricePart = isNumber(price) ? QStringLiteral("Price = ") + price : QString();
    const QString costPart =
        isNumber(cost) ? QStringLiteral("Cost = ") + cost + QLatin1Char(' ') : QString();
    if (pricePart.isEmpty() && costPart.isEmpty())
        return {};
    const QString separator =
        !pricePart.isEmpty() && !costPart.isEmpty() ? QStringLiteral(",") : QString();
    return QStringLiteral("UPDATE [BF_Product] SET ") + pricePart + separator + costPart +
           QStringLiteral(" WHERE ProductID = '") +
           modDB::SqlText(m_grid->textMatrix(row, ColCode)) + QLatin1Char('\'');
}

void frmBF_ProductPriceList::subFormSave()
{
    // A locked save does nothing: the editors stay open and nothing is shown.
    if (m_saveLocked)
        return;
    closeEditors();
    QStringList notFound;
    if (!FormSave(notFound))
        return; // the grid keeps its edits
    const QString crlf = QLatin1String(modMain::CRLF);
    if (notFound.isEmpty())
        modUI::MsgBox(QStringLiteral("儲存成功"), modUI::Information, QStringLiteral("儲存"));
    else
        modUI::MsgBox(QStringLiteral("下列產品已不存在（可能已被其他工作站刪除），未儲存：") + crlf +
                          notFound.join(QStringLiteral("、")) + crlf + crlf +
                          QStringLiteral("其餘產品已儲存。"),
                      modUI::Exclamation, QStringLiteral("儲存"));
    // Reloads the grid from the database, which clears the flags and the blue marks.
    subFormRefresh();
}

// Every flagged row in one transaction: any failure rolls all of them back, whatever the
// answer to the report; retry runs the whole save again.
bool frmBF_ProductPriceList::FormSave(QStringList &notFound)
{
    // row is captured by reference, so a failure report names the row being saved at that moment.
    int row = 0;
    Procedure proc([this, &row] {
        using modMain::ExceptionLine;
        // When the loop has run past the last row, the cells are reported empty instead of being
        // read out of range.
        const bool inGrid = row >= m_grid->fixedRows() && row < m_grid->rows();
        auto cell = [&](int col) { return inGrid ? m_grid->textMatrix(row, col) : QString(); };
        return modMain::ExceptionHeader(objectName() + QStringLiteral(".FormSave")) +
               ExceptionLine(QStringLiteral("sSQL　　　　　　："), m_lastSql) +
               ExceptionLine(QStringLiteral("RowIndex　　　　："), QString::number(row)) +
               ExceptionLine(QStringLiteral("Rows　　　　　　："), QString::number(m_grid->rows())) +
               ExceptionLine(QStringLiteral("FixedRows 　　　："),
                             QString::number(m_grid->fixedRows())) +
               ExceptionLine(QStringLiteral("ProductID 　　　："), cell(ColCode)) +
               ExceptionLine(QStringLiteral("ItemActive　　　："), cell(ColFlag)) +
               ExceptionLine(QStringLiteral("Price 　　　　　："), cell(ColNewPrice)) +
               ExceptionLine(QStringLiteral("Cost　　　　　　："), cell(ColNewCost));
    });
    // Any failure releases the connection.
    proc.onFailure([] { modConn::CloseConnection(); });
    bool saved = false;
    proc.step([&] {
        // Cleared on each attempt, so a retry does not report names or a statement left by the
        // failed attempt.
        notFound.clear();
        m_lastSql.clear();
        // If the connection cannot open, saved stays false: no message is shown and the grid keeps
        // its edits.
        if (!modConn::OpenConnection())
            return;
        modConn::TransactionScope transaction;
        for (row = m_grid->fixedRows(); row < m_grid->rows(); ++row) {
            const QString code = m_grid->textMatrix(row, ColCode);
            if (code.isEmpty() || m_grid->textMatrix(row, ColFlag).isEmpty())
                continue;
            m_lastSql = updateStatement(row);
            // Zero affected rows means the product is gone. It is listed as not found, and the
            // other rows are still committed.
            if (!m_lastSql.isEmpty() && modConn::ExecuteCommand(m_lastSql) == 0)
                notFound << code;
        }
        // The commit comes only after every flagged row has run.
        transaction.commit();
        modConn::CloseConnection();
        saved = true;
    });
    return saved;
}
