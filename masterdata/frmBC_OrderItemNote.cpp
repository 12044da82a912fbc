/*
 * Maintains the notes that document lines can carry, listed by key, with two flags that hide a
 * note on in-stock or out-order documents. A note used by either of two detail tables is refused
 * on delete with one shared message. Saving requires a note text that no other note already uses.
 */
#include "masterdata/frmBC_OrderItemNote.h"

#include "ui/KeyFilters.h"

#include <QLineEdit>

namespace {

// Describes the note table; its two usages differ only in table name and share one message.
MasterDataWindow::Definition definition()
{
    MasterDataWindow::Definition d;
    d.caption = QStringLiteral("單據品項備註");
    d.table = QStringLiteral("BC_OrderItemNote");
    d.keyColumn = QStringLiteral("OrderItemNoteID");
    d.nameColumn = QStringLiteral("OrderItemNote");
    d.listStatement = QStringLiteral("SELECT OrderItemNote AS ListField, OrderItemNoteID FROM [BC_OrderItemNote] ORDER BY OrderItemNoteID ");
    d.listBoundColumn = QStringLiteral("OrderItemNoteID");
    d.closingText.clear();
    // Both detail tables are matched on OrderItemNoteID, the key column.
    for (const char *table : {"OR_DetailInStock", "OR_DetailOutOrder"})
        d.usedBy << MasterDataWindow::Usage{QLatin1String(table), d.keyColumn,
                                            QStringLiteral("此筆品項備註已使用於單據明細，不允許刪除")};
    return d;
}

} // namespace

frmBC_OrderItemNote::frmBC_OrderItemNote(QWidget *parent)
    : MasterDataWindow(QStringLiteral("frmBC_OrderItemNote"), definition(), parent)
{
    addIdentifierPanel(QStringLiteral("sspOrderItemNoteID"));
    m_note = addTextField(QStringLiteral("txtOrderItemNote"), QStringLiteral("備註說明"),
                          QStringLiteral("OrderItemNote"), 24, modUI::KindName);
    // Bound to SortOrder but kept in no member, since nothing in this form sets it.
    addTextField(QStringLiteral("txtSortOrder"), QStringLiteral("排序數值"), QStringLiteral("SortOrder"), 4,
                 modUI::KindSortOrder, FieldKind::SortOrder);
    addCheckField(QStringLiteral("sscInActiveInStock"), QStringLiteral("入庫單不需顯示"),
                  QStringLiteral("顯示設定"), QStringLiteral("InActiveInStock"));
    // Passes an empty group caption, where the first flag passes 顯示設定.
    addCheckField(QStringLiteral("sscInActiveOutOrder"), QStringLiteral("出貨單不需顯示"), QString(),
                  QStringLiteral("InActiveOutOrder"));
    setNameBox(m_note);
}

// A new note keeps the sort order and flags of the note shown before.
void frmBC_OrderItemNote::clearForAddNew()
{
    clearIdentifier();
    m_note->clear();
}

bool frmBC_OrderItemNote::FormSaveCheck()
{
    // Requires a note text first; the duplicate check runs only when that passes.
    return checkRequired(m_note, requiredMessage(QStringLiteral("品項備註說明")))
        && checkUnique(m_note, duplicateMessage(QStringLiteral("品項備註")), false);
}
