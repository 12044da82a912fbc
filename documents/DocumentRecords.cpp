// Listing, loading, saving, finding and nullifying the documents of a window.
#include "documents/DocumentWindow.h"
#include "documents/ListedDocuments.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "base/MsgBox.h"
#include "ui/PagedListModel.h"
#include "ui/Pickers.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QScopedValueRollback>

namespace {

// Two line breaks, which separate a message's heading from its body.
const QString TwoLines = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);

} // namespace

// Makes a Procedure whose failure report names objectName.name and the last SQL sent, and which
// closes the shared connection on failure. Each method sets m_lastSql before it runs a statement,
// so the report shows the statement that was being run.
Procedure DocumentWindow::procedure(const char *name)
{
    const QString where = objectName() + QLatin1Char('.') + QLatin1String(name);
    Procedure proc([this, where] {
        return modMain::ExceptionHeader(where) +
               modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　："), m_lastSql);
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    return proc;
}

QString DocumentWindow::sqlText(const QString &value) const
{
    return modDB::SqlText(value);
}

// Sets up the grid from the definition's columns. With keepRows false it wipes the grid and leaves
// 41 rows. With keepRows true it only reapplies widths, headings, alignment and heading colour
// over rows that are already loaded.
void DocumentWindow::FlexInitial(bool keepRows)
{
    // Redraw is restored to its earlier state rather than forced on, so a caller that turned it
    // off keeps it off.
    const bool wasOn = m_grid->redraw();
    m_grid->setRedraw(false);
    if (!keepRows) {
        m_grid->clearAll();
        m_grid->setCols(m_definition.columns.size());
        m_grid->setFixedRows(m_definition.fixedRows);
        m_grid->setRows(41);
    }
    QFont font = m_grid->font();
    // The strikeout is cleared here. FormLoadRecord applies it again afterwards through
    // subFormNullifyLook.
    font.setStrikeOut(false);
    m_grid->setFont(font);
    for (int col = 0; col < m_definition.columns.size(); ++col) {
        const Column &column = m_definition.columns.at(col);
        m_grid->setColWidth(col, column.twips);
        m_grid->setTextMatrix(0, col, column.header);
        // The alignment codes 1, 4 and 7 select left, centre and right. Any other code leaves the
        // column's alignment unchanged.
        if (column.alignment == 1)
            m_grid->setColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
        else if (column.alignment == 4)
            m_grid->setColAlignment(col, Qt::AlignCenter);
        else if (column.alignment == 7)
            m_grid->setColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // Cells in the fixed rows are centred whatever the column's alignment.
        for (int row = 0; row < m_definition.fixedRows; ++row)
            m_grid->setCellAlignment(row, col, Qt::AlignCenter);
        // Editable columns show their heading in blue.
        if (column.editable)
            m_grid->setCellForeColor(0, col, QColor(0, 0, 255));
    }
    m_grid->setRedraw(wasOn);
}

void DocumentWindow::FlexRowColor()
{
    m_grid->paintBandsOfFive();
}

// The grid is filled from the statement's rows, and the record count becomes the item count.
// Redraw stays off while quiet is in scope.
void DocumentWindow::fillLines(const QString &sql)
{
    m_lastSql = sql;
    const FlexGrid::RedrawOff quiet(m_grid);
    Recordset rs;
    rs.open(sql, modConn::SharedConnection());
    m_grid->fillFromRecordset(rs);
    lngItemCount = rs.recordCount();
    rs.close();
}

void DocumentWindow::subFormListRefresh()
{
    Procedure proc = procedure("subFormListRefresh");
    proc.step([&] {
        // The listed documents are checked first, so the reload below sees the current set.
        m_listed->check();
        resetList();
        // With no documents, the window is cleared and the buttons that need a document are
        // disabled, instead of moving focus to an empty list.
        if (lngOrderCount == 0) {
            subFormListEmpty();
            return;
        }
        modUI::SetFocusControl(m_list);
    });
}

void DocumentWindow::resetList()
{
    m_lastSql = m_definition.listStatement;
    // m_settingList is true only while the model reloads. The rollback restores its earlier value
    // at the end of the scope, even if reset throws.
    const QScopedValueRollback<bool> quiet(m_settingList, true);
    m_listModel->reset(m_lastSql, QStringLiteral("ListField"), QStringLiteral("BoundColumn"));
    lngOrderCount = m_listModel->rowCount();
}

// Reloads the whole list but keeps the same entry bound. The caption is left alone while editing,
// because then it shows the mode rather than the count.
void DocumentWindow::relist()
{
    const QString current = boundValue();
    procedure("subFormListRefresh").step([&] { resetList(); });
    setBoundValue(current);
    if (!bolEditing)
        subFormCaptionRefresh();
}

// Refreshes only the entry for strOrderID instead of reloading the whole list, then updates the
// count.
void DocumentWindow::listEntryRefresh()
{
    Procedure proc = procedure("subFormListRefresh");
    proc.step([&] {
        m_lastSql = m_definition.listStatement;
        const QScopedValueRollback<bool> quiet(m_settingList, true);
        m_listModel->refreshKey(strOrderID);
        lngOrderCount = m_listModel->rowCount();
        modUI::SetFocusControl(m_list);
    });
}

// Shows the document with the lowest number in the head table.
void DocumentWindow::subFormLoadFirst()
{
    m_lastSql = QStringLiteral("SELECT MIN(OrderID) FROM [") + m_definition.headTable +
                QStringLiteral("] ");
    strOrderID = modDB::GetString(m_lastSql);
    setBoundValue(strOrderID);
    FormLoadRecord(strOrderID);
}

// Returns true only when the head row was found and the whole load ran. An empty number, a
// connection that fails to open, or a missing row returns false before anything on the window
// changes.
bool DocumentWindow::FormLoadRecord(const QString &orderID)
{
    bool loaded = false;
    Procedure proc = procedure("FormLoadRecord");
    proc.step([&] {
        const QString number = orderID.trimmed();
        if (number.isEmpty() || !modConn::OpenConnection())
            return;
        m_lastSql = QStringLiteral("SELECT * FROM [") + m_definition.headTable +
                    QStringLiteral("] WHERE (OrderID = '") + sqlText(number) +
                    QStringLiteral("') ");
        Recordset head;
        head.open(m_lastSql, modConn::SharedConnection());
        if (head.eof()) {
            head.close();
            modConn::CloseConnection();
            return;
        }
        strOrderID = modDB::NullToString(head.value(QStringLiteral("OrderID")));
        strPartyID = modDB::NullToString(head.value(m_definition.partyColumn));
        // A document whose Active flag is false counts as nullified.
        bolNullified = !modDB::NullToBoolean(head.value(QStringLiteral("Active")));
        m_orderIdPanel->setText(strOrderID);
        setPartyText(strPartyID);
        m_operatorPanel->setText(modDB_TORVO::GetUserName(
            modDB::NullToString(head.value(QStringLiteral("IdUserAddNew")))));
        const QDateTime date = modDB::NullToDate(head.value(QStringLiteral("OrderDate")));
        // The date is shown as yyyy/MM/dd only when the field's value is valid; otherwise the box
        // is emptied.
        m_orderDate->setText(head.value(QStringLiteral("OrderDate")).isValid()
                                 ? date.toString(QStringLiteral("yyyy/MM/dd"))
                                 : QString());
        m_note->setText(modDB::NullToString(head.value(QStringLiteral("Note"))));
        readHead(head);
        head.close();

        // The lines are read before the connection is closed, because fillLines uses the shared
        // connection.
        fillLines(detailStatement(strOrderID));
        modConn::CloseConnection();
        // Some definitions add one blank row after the loaded lines.
        if (m_definition.loadAddsRow)
            m_grid->setRows(m_grid->rows() + 1);
        // Only grids with more than one fixed row have a subtotal row, and the totals go into row
        // 1. FlexRefreshSubTotal opens a connection of its own.
        if (m_definition.fixedRows > 1)
            FlexRefreshSubTotal(totalStatement(strOrderID), 1);
        // Reapplies headings and widths over the filled grid without dropping the loaded rows.
        FlexInitial(true);
        FlexRowColor();
        m_grid->scrollToTop();
        // This has to follow FlexInitial, which clears the strikeout.
        subFormNullifyLook(bolNullified);
        recordLoaded();
        loaded = true;
    });
    return loaded;
}

// Writes one total into rowIndex. Of the statement's first row, only the field whose index equals
// the definition's subtotal column, and lies inside the grid's columns, is written, rounded to
// RoundLengthAmount. For example, with subtotal 5 and seven fields, only field 5 goes into cell
// (rowIndex, 5). The failure report includes the loop index and the current value.
void DocumentWindow::FlexRefreshSubTotal(const QString &sql, int rowIndex)
{
    int field = -1;
    QString valueText;
    double value = 0;
    Procedure proc([&, this] {
        return modMain::ExceptionHeader(objectName() + QStringLiteral(".FlexRefreshSubTotal")) +
               modMain::ExceptionLine(QStringLiteral("SelectCommandText："), sql) +
               modMain::ExceptionLine(QStringLiteral("RowIndex："), QString::number(rowIndex)) +
               modMain::ExceptionLine(QStringLiteral("I："), QString::number(field)) +
               modMain::ExceptionLine(QStringLiteral("Rows："), QString::number(m_grid->rows())) +
               modMain::ExceptionLine(QStringLiteral("Cols："), QString::number(m_grid->cols())) +
               modMain::ExceptionLine(QStringLiteral("RoundLengthAmount："),
                                      QString::number(modMain::RoundLengthAmount)) +
               modMain::ExceptionLine(QStringLiteral("Value："), QString::number(value)) +
               modMain::ExceptionLine(QStringLiteral("Text："), valueText);
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    proc.step([&] {
        // Nothing is written when there is no statement, when the grid has exactly two rows, or
        // when it has no rows beyond the fixed ones.
        if (sql.isEmpty() || m_grid->rows() == 2 || m_grid->rows() <= m_grid->fixedRows())
            return;
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(sql, modConn::SharedConnection());
        if (!rs.eof()) {
            for (field = 0; field < rs.fieldCount(); ++field) {
                if (field != m_definition.lines.subtotal || field >= m_grid->cols())
                    continue;
                value = QuantityText::roundAmount(modDB::NullToDouble(rs.value(field)),
                                                  modMain::RoundLengthAmount);
                valueText = QuantityText::plainNumber(value);
                m_grid->setTextMatrix(rowIndex, field, valueText);
            }
        }
        rs.close();
        modConn::CloseConnection();
    });
}

void DocumentWindow::writeItemNote(Recordset &rs, int row) const
{
    // The note id is written only when the cell parses to a number above 0 and up to 32767, the
    // positive range of qint16. For example "3" writes 3, while "0", an empty cell or "40000"
    // leave the field untouched.
    const std::optional<double> id =
        QuantityText::parseNumber(m_grid->textMatrix(row, m_definition.lines.noteId).trimmed());
    if (id && *id > 0 && *id <= 32767)
        rs.setValue(QStringLiteral("OrderItemNoteID"), qint16(*id));
}

// Saves in separate steps. First it checks that the database is reachable and runs the checks and
// the save. Only after a successful store does it leave edit mode, refresh the list entry, reload
// the document, bind the list and show the message.
void DocumentWindow::subFormSave()
{
    Procedure proc = procedure("subFormSave");
    bool stored = false;
    // The checks look codes up: a database out of reach is said once, not as a wrong code.
    proc.step([&] {
        if (!modConn::DatabaseReachable())
            return;
        QStringList codes;
        for (int row = m_grid->fixedRows(); row < m_grid->rows(); ++row)
            codes << m_grid->textMatrix(row, m_definition.lines.code);
        // The codes of every grid row, including the fixed rows, go to KnownProducts. It stays
        // alive through FormSaveCheck and FormSave in this step.
        const modDB_TORVO::KnownProducts known(codes);
        // FormSave runs only when the checks pass.
        stored = FormSaveCheck() && FormSave();
    });
    if (!stored)
        return;
    proc.step([&] {
        // The flags are cleared before the mode switch, so the browse buttons come back according
        // to the reloaded document.
        bolEditing = bolAddNew = false;
        bolNullified = false;
        subFormUserModeModify(false);
        listEntryRefresh();
        // The window shows what was stored, not what was typed.
        FormLoadRecord(strOrderID);
    });
    proc.step([&] {
        m_orderIdPanel->setText(strOrderID);
        setBoundValue(strOrderID);
        subFormCaptionRefresh();
        modUI::SetFocusControl(m_list);
    });
    // The caption behind the message already tells the stored document.
    proc.step([&] {
        modUI::MsgBox(QStringLiteral("儲存成功"), modUI::Information, QStringLiteral("儲存"));
    });
}

// Writes the head and the lines in one transaction and returns true only after the commit. When
// modifying, the stored lines are deleted first and the modification stamps are set. When adding,
// a new number is taken at save time. headSaved can refuse with a message; the lines are then not
// written and nothing is committed.
bool DocumentWindow::FormSave()
{
    bool saved = false;
    QString refusal;
    // The transaction's scope rolls a failed or refused save back; the procedure then lets go
    // of the connection.
    Procedure proc = procedure("FormSave");
    proc.step([&] {
        strOrderID = m_orderIdPanel->text();
        strPartyID = partyText().trimmed().toUpper();
        if (!modConn::OpenConnection())
            return;
        // Declared before the first write, so every statement up to commit belongs to this
        // transaction.
        modConn::TransactionScope transaction;
        const QString where =
            QStringLiteral("WHERE (OrderID = '") + sqlText(strOrderID) + QStringLiteral("') ");
        if (!bolAddNew) {
            // Called before the delete, while the stored lines still exist.
            storedLinesReplaced(strOrderID);
            m_lastSql = QStringLiteral("DELETE FROM [") + m_definition.detailTable +
                        QStringLiteral("] ") + where;
            modConn::ExecuteCommand(m_lastSql);
        }
        Recordset head;
        if (bolAddNew) {
            // The number previewed in the head is replaced by one taken inside this transaction.
            strOrderID = modDB_TORVO::GetNewOrderID(m_definition.documentType, strPartyID);
            m_lastSql = QStringLiteral("SELECT * FROM [") + m_definition.headTable +
                        QStringLiteral("] ") + QStringLiteral("WHERE (OrderID = '") +
                        sqlText(strOrderID) + QStringLiteral("') ");
            head.open(m_lastSql, modConn::SharedConnection(), Recordset::Mode::Updatable);
            head.addNew();
            head.setValue(QStringLiteral("OrderID"), strOrderID);
            head.setValue(m_definition.partyColumn, strPartyID);
            head.setValue(QStringLiteral("IdUserAddNew"), modMain::IdUserLogin);
            head.setValue(QStringLiteral("Active"), true);
            writeNewHead(head);
        } else {
            m_lastSql = QStringLiteral("SELECT * FROM [") + m_definition.headTable +
                        QStringLiteral("] ") + where;
            head.open(m_lastSql, modConn::SharedConnection(), Recordset::Mode::Updatable);
            // The document has been removed since it was loaded. The thrown error goes to the
            // procedure's failure handling, which closes the connection.
            if (head.eof())
                throw DbError(
                    0, QStringLiteral("單據編號 [") + strOrderID + QStringLiteral("] 已不存在"),
                    QStringLiteral("FormSave"));
            const QDateTime now = modDB::GetServerTime();
            // The first-modification fields are set only once. The last-modification fields are
            // set on every save.
            if (!head.value(QStringLiteral("TimeModifyFirst")).isValid()) {
                head.setValue(QStringLiteral("IdUserModifyFirst"), modMain::IdUserLogin);
                head.setValue(QStringLiteral("TimeModifyFirst"), now);
            }
            head.setValue(QStringLiteral("IdUserModifyLast"), modMain::IdUserLogin);
            head.setValue(QStringLiteral("TimeModifyLast"), now);
        }
        // The date is stored at midnight, with no time of day.
        head.setValue(
            QStringLiteral("OrderDate"),
            QDateTime(modSystem_TORVO::DateFromText(m_orderDate->text().trimmed()), QTime(0, 0)));
        head.setValue(QStringLiteral("Note"), m_note->text());
        head.update();
        head.close();
        refusal = headSaved();
        if (!refusal.isEmpty())
            return;

        m_lastSql = QStringLiteral("SELECT * FROM [") + m_definition.detailTable +
                    QStringLiteral("] ") + QStringLiteral("WHERE (OrderID = '") +
                    sqlText(strOrderID) + QStringLiteral("') ");
        Recordset lines;
        lines.open(m_lastSql, modConn::SharedConnection(), Recordset::Mode::Updatable);
        const LineColumns &c = m_definition.lines;
        // ItemNo counts only the rows that qualify, so the numbering has no gaps. For example, if
        // grid rows 1 and 3 qualify and row 2 is blank, they are stored as items 1 and 2.
        qint32 itemNo = 0;
        for (int row = m_definition.fixedRows; row < m_grid->rows(); ++row) {
            if (!lineQualifies(row))
                continue;
            lines.addNew();
            lines.setValue(QStringLiteral("OrderID"), strOrderID);
            lines.setValue(QStringLiteral("ItemNo"), ++itemNo);
            lines.setValue(QStringLiteral("ProductID"), m_grid->textMatrix(row, c.code));
            lines.setValue(QStringLiteral("MeasurementUnitID"),
                           qint16(m_grid->textMatrix(row, c.unitId).trimmed().toDouble()));
            writeLine(lines, row, itemNo);
            lines.update();
        }
        lines.close();
        transaction.commit();
        modConn::CloseConnection();
        saved = true;
    });
    // A refusal returns from the step before its own close, so the connection is closed here
    // before the message is shown.
    if (!refusal.isEmpty()) {
        modConn::CloseConnection();
        showCheckMessage(refusal);
    }
    return saved;
}

// Nullifies rather than deletes. After confirmation, a transaction checks whether the document is
// already nullified. Only if it is not does it run the update and nullifiedAlso, and then commit.
// There are three outcomes: already nullified by someone (reload and name them), no row updated
// (the document is gone), or nullified (reload and announce).
void DocumentWindow::subFormDelete()
{
    strOrderID = m_orderIdPanel->text();
    if (strOrderID.isEmpty())
        return;
    Procedure proc = procedure(m_definition.nullifyProcedure);
    proc.step([&] {
        const QString crlf = QLatin1String(modMain::CRLF);
        QString question = QStringLiteral("是否欲作廢以下單據") + TwoLines +
                           QStringLiteral("單據編號：") + strOrderID + crlf;
        if (!m_definition.partyLabel.isEmpty())
            question += m_definition.partyLabel + partyName() + crlf;
        question += QStringLiteral("單據日期：") + m_orderDate->text();
        // Cancel is the default button, and any answer other than OK stops the procedure.
        if (modUI::MsgBox(question, modUI::OKCancel | modUI::Question | modUI::DefaultButton2,
                          QStringLiteral("刪除程序")) != modUI::AnswerOK) {
            modUI::MsgBox(QStringLiteral("刪除失敗") + TwoLines +
                              QStringLiteral("使用者已取消操作"),
                          modUI::Exclamation, QStringLiteral("刪除程序"));
            return;
        }
        m_lastSql = QStringLiteral("UPDATE [") + m_definition.headTable + QStringLiteral("] ") +
                    QStringLiteral("SET Active = 0, IdUserNullify = '") +
                    sqlText(modMain::IdUserLogin) + QStringLiteral("', TimeNullify = GETDATE() ") +
                    QStringLiteral("WHERE (OrderID = '") + sqlText(strOrderID) +
                    QStringLiteral("') ");
        if (!modConn::OpenConnection())
            return;
        bool nullified = false;
        std::optional<QString> nullifiedBefore; // who nullified it first, elsewhere
        {
            modConn::TransactionScope transaction;
            // The check runs inside the same transaction as the update.
            nullifiedBefore = nullifierOf(strOrderID);
            // The update matches by number alone, so zero affected rows means the document no
            // longer exists.
            if (!nullifiedBefore && modConn::ExecuteCommand(m_lastSql) > 0) {
                nullifiedAlso(strOrderID);
                transaction.commit();
                nullified = true;
            }
        }
        modConn::CloseConnection();
        // The document is reloaded so the window shows the nullification made elsewhere before the
        // message names who made it.
        if (nullifiedBefore) {
            const QString number = strOrderID;
            listEntryRefresh();
            FormLoadRecord(number);
            subFormCaptionRefresh();
            modUI::MsgBox(QStringLiteral("作廢失敗") + TwoLines + QStringLiteral("單據編號 [") +
                              number + QStringLiteral("] 已由「") + *nullifiedBefore +
                              QStringLiteral("」作廢，無須再次作廢"),
                          modUI::Exclamation, QStringLiteral("刪除程序"));
            return;
        }
        if (!nullified) {
            modUI::MsgBox(QStringLiteral("作廢失敗") + TwoLines + QStringLiteral("單據編號 [") +
                              strOrderID + QStringLiteral("] 已不存在，並未作廢任何單據"),
                          modUI::Exclamation, QStringLiteral("刪除程序"));
            return;
        }
        // The number is copied because the refresh and the reload both rewrite strOrderID.
        const QString number = strOrderID;
        listEntryRefresh();
        FormLoadRecord(number);
        setBoundValue(number);
        subFormCaptionRefresh();
        modUI::MsgBox(QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "),
                      modUI::Information, QStringLiteral("刪除程序"));
    });
}

// Who nullified a document (a name, else the login); nothing while it is valid or gone.
std::optional<QString> DocumentWindow::nullifierOf(const QString &orderID)
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT H.IdUserNullify, U.NameUser FROM [") + m_definition.headTable +
                QStringLiteral("] AS H LEFT JOIN [BF_User] AS U ON U.IdUser = H.IdUserNullify "
                               "WHERE (H.OrderID = '") +
                sqlText(orderID) + QStringLiteral("') AND (H.Active = 0) "),
            modConn::SharedConnection());
    if (rs.eof())
        return std::nullopt;
    const QString name = rs.value(1).toString();
    return name.isEmpty() ? rs.value(0).toString() : name;
}

void DocumentWindow::subFormFind()
{
    QString number, date;
    // The document is shown only when a record is picked.
    if (modUI::PickRecord(m_definition.findStatement, number, date))
        showDocument(number);
}

// Returns whether the document loaded. On failure, strOrderID goes back to the number that was
// shown before, and the list is bound to that number.
bool DocumentWindow::showDocument(const QString &orderID)
{
    const QString shown = strOrderID;
    strOrderID = orderID;
    const bool loaded = FormLoadRecord(orderID);
    if (!loaded)
        strOrderID = shown;
    setBoundValue(strOrderID);
    subFormCaptionRefresh();
    return loaded;
}
