// Reading, saving and deleting the records of a master-data window.
#include "masterdata/MasterDataWindow.h"

#include "base/Password.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/SqlText.h"
#include "ui/FocusMoves.h"
#include "base/MsgBox.h"
#include "ui/ToolBar.h"
#include "units/QuantityText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QToolBar>

namespace {

const QString TwoLines = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);

// Every digit the column holds, without an exponent or trailing zeros.
QString wholeNumberText(double value)
{
    // Six decimals are written out, then trailing zeros and a bare point are removed. For example,
    // 12.5 gives "12.500000" and then "12.5", while 3 gives "3". A tiny negative value such as
    // −0.0000001 ends as "-0", which is returned as "0".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

bool readsAsNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The failure report names the window and the procedure. The lambda reads m_lastSql only when the
// report is built, so it shows the statement that was running at the time of the failure. By
// default, a failure closes the shared connection.
Procedure MasterDataWindow::procedure(const char *name)
{
    const QString where = objectName() + QLatin1Char('.') + QLatin1String(name);
    Procedure proc([this, where] {
        return modMain::ExceptionHeader(where)
            + modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　："), m_lastSql);
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    return proc;
}

QString MasterDataWindow::sqlText(const QString &value) const { return modDB::SqlText(value); }

void MasterDataWindow::formLoad()
{
    Procedure proc = procedure("Form_Load");
    proc.step([&] { m_baseCaption = m_definition.caption; });
    // The combos are filled before any record is read, so showStoredChoice can find the stored
    // values among their items.
    proc.step([&] { fillCombos(); });
    proc.step([&] { subFormUserModeModify(false); });
    proc.step([&] { subFormListRefresh(); });
    proc.step([&] { subFormLoadFirst(); });
    proc.step([&] { subFormCaptionRefresh(); });
}

// A record shows what it stores even where that choice is no longer offered (a unit taken out of
// use): the choice joins the list for this record only, so that a save can keep it.
void MasterDataWindow::showStoredChoice(const Field &field, const QVariant &value)
{
    auto *combo = static_cast<QComboBox *>(field.control);
    // The previous record's retired choice is removed first. The loop runs backwards so removing
    // an item does not shift the indices still to be checked.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, RetiredChoiceRole).toBool())
            combo->removeItem(i);
    const qint32 id = modDB::NullToLong(value);
    // The lookup table is the first FROM [name] in the combo's statement. For example, "SELECT …
    // FROM [X] …" gives X. A statement with no bracketed table gives no lookup.
    static const QRegularExpression table(QStringLiteral(R"(FROM\s+\[([^\]]+)\])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch from = table.match(field.statement);
    // Only a stored, non-null value that is missing from the list is looked up. If the lookup
    // finds no name, nothing is added and the combo shows no item.
    if (value.isValid() && !value.isNull() && combo->findData(id) < 0 && from.hasMatch()) {
        const QString name = modDB::GetString(
            QStringLiteral("SELECT ") + combo->property("shownColumn").toString() +
            QStringLiteral(" FROM [") + from.captured(1) + QStringLiteral("] WHERE (") +
            combo->property("boundColumn").toString() + QStringLiteral(" = ") +
            QString::number(id) + QStringLiteral(") "));
        if (!name.isEmpty()) {
            combo->addItem(name, id);
            combo->setItemData(combo->count() - 1, true, RetiredChoiceRole);
        }
    }
    setComboValue(combo, id);
}

void MasterDataWindow::fillCombos()
{
    for (const Field &field : m_fields) {
        if (field.kind != FieldKind::DataCombo)
            continue;
        auto *combo = static_cast<QComboBox *>(field.control);
        combo->clear();
        m_lastSql = field.statement;
        // A failed open stops the filling of this combo and of every combo after it.
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(m_lastSql, modConn::SharedConnection());
        const int shown = rs.fieldIndex(combo->property("shownColumn").toString());
        const int bound = rs.fieldIndex(combo->property("boundColumn").toString());
        for (; !rs.eof(); rs.moveNext())
            combo->addItem(modDB::NullToString(rs.value(shown)), modDB::NullToLong(rs.value(bound)));
        combo->setCurrentIndex(-1);
        rs.close();
        modConn::CloseConnection();
    }
}

void MasterDataWindow::subFormUserModeModify(bool edit)
{
    Procedure proc = procedure("subFormUserModeModify");
    proc.step([&] {
        // AddNew and Quit are enabled only outside editing, while Cancel and Save are enabled only
        // during it. The list is locked while editing so no other record can be picked in the
        // middle of an edit.
        for (const char *key : {"AddNew", "Quit"})
            modUI::ToolBarButton(m_toolBar, QLatin1String(key))->setEnabled(!edit);
        refreshRecordButtons();
        for (const char *key : {"Cancel", "Save"})
            modUI::ToolBarButton(m_toolBar, QLatin1String(key))->setEnabled(edit);
        m_list->setEnabled(!edit);
        // Every edit box, combo, check box and label panel in the fields area follows the mode.
        // The identifier box is then narrowed to new records only.
        for (QWidget *control : m_fieldsArea->findChildren<QWidget *>())
            if (qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                || qobject_cast<QCheckBox *>(control) || qobject_cast<QLabel *>(control))
                control->setEnabled(edit);
        if (m_idBox)
            m_idBox->setEnabled(edit && m_addNew); // a typed code never changes
        modeChanged(edit);
    });
    // The caption is refreshed outside the step, so it runs even when the step fails.
    subFormCaptionRefresh();
}

void MasterDataWindow::subFormListRefresh()
{
    Procedure proc = procedure("subFormListRefresh");
    proc.step([&] {
        m_lastSql = m_definition.listStatement;
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(m_lastSql, modConn::SharedConnection());
        const int listColumn = rs.fieldIndex(m_definition.listField);
        const int boundColumn = rs.fieldIndex(m_definition.listBoundColumn);
        // m_settingList is held true while the list is rebuilt and returns to its old value when
        // the step ends.
        const QScopedValueRollback<bool> quiet(m_settingList, true);
        m_list->clear();
        m_listRows.clear();
        QStringList texts, bound;
        texts.reserve(rs.recordCount());
        bound.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext()) {
            texts << modDB::NullToString(rs.value(listColumn));
            bound << modDB::NullToString(rs.value(boundColumn));
        }
        m_list->addItems(texts);
        // Each item carries its bound value, and m_listRows maps each bound value to its row. If
        // two rows have the same bound value, the later row is the one kept.
        for (int row = 0; row < bound.size(); ++row) {
            m_list->item(row)->setData(Qt::UserRole, bound.at(row));
            m_listRows.insert(bound.at(row), row);
        }
        m_recordCount = rs.recordCount();
        rs.close();
        modConn::CloseConnection();
        // An empty table clears the screen and leaves no record current. The list then does not
        // take focus.
        if (m_recordCount == 0) {
            subFormClear();
            forgetCurrentRecord();
            refreshRecordButtons();
            return;
        }
        modUI::SetFocusControl(m_list);
    });
}

void MasterDataWindow::subFormLoadFirst()
{
    // When the definition gives no statement of its own, the first record is the one with the
    // smallest key.
    const QString first = m_definition.firstRecordStatement.isEmpty()
        ? QStringLiteral("SELECT MIN(") + m_definition.keyColumn + QStringLiteral(") FROM [")
            + m_definition.table + QStringLiteral("] ")
        : m_definition.firstRecordStatement;
    const QString identifier = modDB::GetString(first);
    // The bound value is set before the blank check, so even an empty result reaches it.
    setBoundValue(identifier);
    if (identifier.trimmed().isEmpty()) { // nothing left to show
        subFormClear();
        forgetCurrentRecord();
        refreshRecordButtons();
        return;
    }
    FormLoadRecord(identifier);
}

// Modify and Delete need a record on screen.
void MasterDataWindow::refreshRecordButtons()
{
    // Both buttons are disabled while editing, and also when the list is empty or the identifier
    // is blank.
    const bool shown = m_recordCount > 0 && !identifierText().trimmed().isEmpty();
    for (const char *key : {"Modify", "Delete"})
        modUI::ToolBarButton(m_toolBar, QLatin1String(key))->setEnabled(!m_editing && shown);
}

bool MasterDataWindow::FormLoadRecord(const QString &identifier)
{
    // An empty identifier returns false at once and shows no message.
    if (identifier.isEmpty())
        return false;
    // read turns true only when the query ran or the identifier was all blanks. A failed open or a
    // failed step leaves it false, so no "unreadable" message is added to the failure.
    bool read = false;
    bool found = false;
    Procedure proc = procedure("FormLoadRecord");
    proc.step([&] {
        const QString id = identifier.trimmed();
        if (id.isEmpty()) { // blanks alone name no record the program can find
            read = true;
            return;
        }
        if (!modConn::OpenConnection())
            return;
        // The key is compared as quoted text after sqlText has been applied to it.
        m_lastSql = QStringLiteral("SELECT * FROM [") + m_definition.table + QStringLiteral("] WHERE (")
            + m_definition.keyColumn + QStringLiteral(" = '") + sqlText(id) + QStringLiteral("') ");
        Recordset rs;
        rs.open(m_lastSql, modConn::SharedConnection());
        if (!rs.eof()) {
            m_currentId = modDB::NullToString(rs.value(m_definition.keyColumn));
            m_currentName = modDB::NullToString(rs.value(m_definition.nameColumn));
            if (m_idPanel)
                m_idPanel->setText(m_currentId);
            if (m_idBox)
                m_idBox->setText(m_currentId);
            readFields(rs);
            refreshRecordButtons();
            // recordLoaded runs after the fields and buttons show the new record.
            recordLoaded();
            found = true;
        }
        rs.close();
        modConn::CloseConnection();
        read = true;
    });
    if (read && !found)
        showUnreadableRecord(identifier);
    return found;
}

// A record that is listed but can't be read (deleted at another computer, or a key another
// program wrote with blanks around it) must not leave the record before on screen, where a
// modify or a delete would take it for this one.
void MasterDataWindow::showUnreadableRecord(const QString &identifier)
{
    // The screen is cleared before the message, and recordLoaded is called for this empty state
    // too.
    subFormClear();
    forgetCurrentRecord();
    refreshRecordButtons();
    recordLoaded();
    subFormCaptionRefresh();
    modUI::MsgBox(QStringLiteral("無法讀取這筆紀錄：「") + identifier + QStringLiteral("」") + TwoLines
                      + QStringLiteral("它可能已被其他電腦刪除，或代碼前後含有空白（由其他程式寫入）"),
                  modUI::Exclamation, m_definition.caption);
}

void MasterDataWindow::readFields(const Recordset &rs)
{
    for (Field &field : m_fields) {
        const QVariant value = rs.value(field.column);
        switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::SortOrder:
            static_cast<QLineEdit *>(field.control)->setText(modDB::NullToString(value));
            break;
        case FieldKind::Number:
            static_cast<QLineEdit *>(field.control)->setText(wholeNumberText(modDB::NullToDouble(value)));
            break;
        case FieldKind::Flag:
            static_cast<QCheckBox *>(field.control)->setChecked(modDB::NullToBoolean(value));
            break;
        case FieldKind::ListNumber: {
            auto *combo = static_cast<QComboBox *>(field.control);
            // List items are number texts. For example, a stored 3 selects the item "3". A number
            // with no matching item leaves nothing selected.
            combo->setCurrentIndex(combo->findText(QString::number(modDB::NullToInteger(value))));
            break;
        }
        case FieldKind::DataCombo:
            showStoredChoice(field, value);
            break;
        case FieldKind::Password: // a stored password is never shown, not even as a hash
            static_cast<QLineEdit *>(field.control)->clear();
            break;
        }
        // The text is kept just as it is shown, so keptAsLoaded can tell later whether it was
        // changed. For a password it is an empty string.
        if (auto *box = qobject_cast<QLineEdit *>(field.control))
            field.loadedText = box->text();
    }
}

// A box that still shows what was loaded keeps the stored value as it is: its text may be
// a rounded picture of it, or nothing for a password.
bool MasterDataWindow::keptAsLoaded(const Field &field) const
{
    // For example, a stored 1.23456789 is shown as "1.234568". If the box is left as it is, the
    // column is not written, so the full value stays in the database. A password box left empty
    // keeps the stored hash.
    if (m_addNew || (field.kind != FieldKind::Number && field.kind != FieldKind::Password))
        return false;
    return static_cast<QLineEdit *>(field.control)->text() == field.loadedText;
}

void MasterDataWindow::subFormSave()
{
    Procedure proc = procedure("subFormSave");
    bool stored = false;
    // FormSave runs only when FormSaveCheck passes.
    proc.step([&] { stored = FormSaveCheck() && FormSave(); });
    if (!stored)
        return;
    // The name and identifier are read now, before the list refresh and the reload below change
    // the boxes.
    const QString name = m_nameBox ? storedText(m_nameBox) : QString();
    const QString identifier = identifierText().trimmed().toUpper();
    proc.step([&] {
        // Both flags are cleared before the mode change, so refreshRecordButtons and the
        // identifier box see the record as no longer being edited.
        m_editing = m_addNew = false;
        subFormUserModeModify(false);
        subFormListRefresh();
    });
    // The record as stored, with the identifier the database gave it, and the caption that
    // names it and counts it, already there while the message is read.
    proc.step([&] {
        // A key made by the database is not known to the window, so the new record is found by its
        // name. A typed key is found by the identifier itself.
        if (m_definition.identifier == Identifier::Database)
            selectByName(name);
        else
            setBoundValue(identifier);
        FormLoadRecord(boundValue());
        subFormCaptionRefresh();
    });
    proc.step([&] {
        modUI::MsgBox(QStringLiteral("儲存成功"), modUI::Information, QStringLiteral("儲存"));
        modUI::SetFocusControl(m_list);
    });
}

bool MasterDataWindow::FormSave()
{
    bool saved = false;
    Procedure proc = procedure("FormSave");
    // On failure, an open transaction is rolled back and the connection is closed.
    proc.onFailure([] {
        if (modConn::TransactionDepth > 0)
            modConn::RollbackTransaction();
        modConn::CloseConnection();
    });
    proc.step([&] {
        if (!modConn::OpenConnection())
            return;
        if (m_definition.saveInTransaction)
            modConn::BeginTransaction();
        beforeSave();
        // A new record uses the typed identifier, upper-cased. A modified record uses the key it
        // was loaded with, so editing the box cannot send the update to another row.
        const QString id = m_addNew ? identifierText().trimmed().toUpper() : m_currentId;
        m_lastSql = QStringLiteral("SELECT * FROM [") + m_definition.table + QStringLiteral("] WHERE (")
            + m_definition.keyColumn + QStringLiteral(" = '") + sqlText(id) + QStringLiteral("') ");
        Recordset rs;
        rs.open(m_lastSql, modConn::SharedConnection(), Recordset::Mode::Updatable);
        if (m_addNew) {
            // Only a typed identifier is written as the key. With Identifier::Database the key
            // column is left unset here.
            rs.addNew();
            if (m_definition.identifier == Identifier::Typed)
                rs.setValue(m_definition.keyColumn, id);
        }
        if (m_definition.auditColumns)
            writeAudit(rs);
        writeFields(rs);
        rs.update();
        rs.close();
        if (m_definition.saveInTransaction)
            modConn::CommitTransaction();
        modConn::CloseConnection();
        saved = true;
    });
    return saved;
}

void MasterDataWindow::writeAudit(Recordset &rs)
{
    const QString user = modMain::IdUserLogin;
    // A new record stores at most the user who added it. No times are written for it.
    if (m_addNew) {
        if (m_definition.auditAddUser)
            rs.setValue(QStringLiteral("IdUserAddNew"), user);
        return;
    }
    const QDateTime now = modDB::GetServerTime();
    // The first-modify columns are filled only while TimeModifyFirst holds no valid value. The
    // last-modify columns are written on every save.
    if (!rs.value(QStringLiteral("TimeModifyFirst")).isValid()) {
        rs.setValue(QStringLiteral("IdUserModifyFirst"), user);
        rs.setValue(QStringLiteral("TimeModifyFirst"), now);
    }
    rs.setValue(QStringLiteral("IdUserModifyLast"), user);
    rs.setValue(QStringLiteral("TimeModifyLast"), now);
}

void MasterDataWindow::writeFields(Recordset &rs)
{
    for (const Field &field : m_fields) {
        // Fields marked as not written are skipped, and so are Number and Password boxes that
        // still show what was loaded.
        if (!field.written || keptAsLoaded(field))
            continue;
        QVariant value;
        switch (field.kind) {
        case FieldKind::Text: {
            const QString text = static_cast<QLineEdit *>(field.control)->text();
            value = field.trimmed ? text.trimmed() : text;
            break;
        }
        case FieldKind::SortOrder:
            // The int conversion drops the fraction, so 3.9 is stored as 3.
            value = int(QuantityText::parseLeadingNumber(static_cast<QLineEdit *>(field.control)->text()));
            break;
        case FieldKind::Number:
            value = QuantityText::parseLeadingNumber(static_cast<QLineEdit *>(field.control)->text());
            break;
        case FieldKind::Flag:
            value = static_cast<QCheckBox *>(field.control)->isChecked();
            break;
        case FieldKind::Password: { // stored hashed, without surrounding spaces
            const QString password = static_cast<QLineEdit *>(field.control)->text().trimmed();
            value = modMain::HashPassword(password);
            break;
        }
        case FieldKind::ListNumber:
            // A text that is not a number stores 0.
            value = static_cast<QComboBox *>(field.control)->currentText().toInt();
            break;
        case FieldKind::DataCombo: {
            const auto *combo = static_cast<QComboBox *>(field.control);
            // With no numeric item selected, the column keeps its stored value.
            if (!comboHasNumber(combo))
                continue;
            value = combo->currentData();
            break;
        }
        }
        rs.setValue(field.column, value);
    }
}

void MasterDataWindow::showCheckMessage(const QString &message, QWidget *focus, bool selectText)
{
    modUI::MsgBox(message, modUI::Exclamation, m_definition.checkTitle);
    // An edit box gets its focus with its text selected or not, as selectText asks. Other controls
    // only get the focus.
    if (auto *box = qobject_cast<QLineEdit *>(focus))
        modUI::SetFocusTextBox(box, selectText);
    else
        modUI::SetFocusControl(focus);
}

QString MasterDataWindow::requiredMessage(const QString &label, const QString &secondLine)
{
    return QStringLiteral(" 「") + label + QStringLiteral("」尚未輸入") + TwoLines + secondLine;
}

QString MasterDataWindow::duplicateMessage(const QString &label, const QString &secondLine)
{
    return QStringLiteral(" 所建檔的「") + label + QStringLiteral("」已有重複") + TwoLines + secondLine;
}

bool MasterDataWindow::checkRequired(QLineEdit *box, const QString &message)
{
    if (!box->text().trimmed().isEmpty())
        return true;
    showCheckMessage(message, box);
    return false;
}

bool MasterDataWindow::checkUnique(QLineEdit *box, const QString &message, bool selectText)
{
    // The count looks for rows with the same name as the box's stored text. The current record is
    // left out only when the identifier reads as a number, and then the identifier is added
    // unquoted.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM [") + m_definition.table + QStringLiteral("] ")
        + QStringLiteral("WHERE (") + m_definition.nameColumn + QStringLiteral(" = '")
        + sqlText(storedText(box)) + QStringLiteral("') ");
    const QString identifier = identifierText().trimmed();
    if (readsAsNumber(identifier))
        sql += QStringLiteral("AND (") + m_definition.keyColumn + QStringLiteral(" <> ") + identifier
            + QStringLiteral(") ");
    if (modDB::GetLong(sql) <= 0)
        return true;
    showCheckMessage(message, box, selectText);
    return false;
}

bool MasterDataWindow::checkCodeFree(const QString &codeLabel, const QString &nameLabel)
{
    const QString code = identifierText().trimmed().toUpper();
    const QString holder = modDB::GetString(QStringLiteral("SELECT ") + m_definition.nameColumn
        + QStringLiteral(" FROM [") + m_definition.table + QStringLiteral("] WHERE (")
        + m_definition.keyColumn + QStringLiteral(" = '") + sqlText(code) + QStringLiteral("') "));
    // An empty holder name counts as a free code.
    if (holder.isEmpty())
        return true;
    showCheckMessage(QStringLiteral("「") + codeLabel + QStringLiteral("： ") + code
                         + QStringLiteral(" 」已有重複") + TwoLines + nameLabel + QStringLiteral("：") + holder,
                     m_idBox);
    return false;
}

QString MasterDataWindow::deleteGuard()
{
    const QString id = sqlText(identifierText().trimmed());
    // The first usage table that still holds the identifier stops the search and gives its reason.
    // An empty result means nothing refers to the record.
    for (const Usage &usage : m_definition.usedBy) {
        m_lastSql = QStringLiteral("SELECT COUNT(*) FROM [") + usage.table + QStringLiteral("] WHERE (")
            + usage.column + QStringLiteral(" = '") + id + QStringLiteral("') ");
        if (modDB::GetLong(m_lastSql) > 0)
            return usage.reason;
    }
    return {};
}

QString MasterDataWindow::deletedMessage(const QString &identifier, const QString &) const
{
    return QStringLiteral("已刪除 [") + identifier + QStringLiteral("] ");
}

void MasterDataWindow::subFormDelete()
{
    Procedure proc = procedure("subFormDelete");
    const QString identifier = identifierText().trimmed();
    const QString name = m_currentName;
    // When both the identifier and the name are blank, nothing happens and no message is shown.
    if (identifier.isEmpty() && name.trimmed().isEmpty())
        return;
    QString message;
    int icon = modUI::Exclamation;
    proc.step([&] {
        const QString failed = QStringLiteral("刪除失敗") + TwoLines;
        // The checks run in this order: the record exists, no other table uses it, and the clerk
        // confirms. An empty question skips the confirmation. The first check that fails writes
        // the message and stops the delete.
        if (!modDB::IsValueExist(m_definition.table, m_definition.keyColumn, identifier)) {
            message = failed + QStringLiteral("無此筆紀錄[ ") + identifier + QStringLiteral(" ]");
            return;
        }
        if (const QString reason = deleteGuard(); !reason.isEmpty()) {
            message = failed + reason;
            return;
        }
        if (const QString question = deleteQuestion(); !question.isEmpty()
            && modUI::MsgBox(question, modUI::OKCancel | modUI::Question | modUI::DefaultButton2,
                             QStringLiteral("刪除程序")) == modUI::AnswerCancel) {
            message = failed + QStringLiteral("使用者已取消操作");
            return;
        }
        m_lastSql = QStringLiteral("DELETE FROM [") + m_definition.table + QStringLiteral("] WHERE (")
            + m_definition.keyColumn + QStringLiteral(" = '") + sqlText(identifier) + QStringLiteral("')");
        // A negative result leaves message empty, so no message box is shown.
        if (modDB::ExecuteNoQuery(m_lastSql) < 0)
            return;
        message = deletedMessage(identifier, name);
        icon = modUI::Information;
        // After the delete, the list is rebuilt and the first remaining record is shown. The
        // message box below appears over that new state.
        subFormListRefresh();
        subFormLoadFirst();
        subFormCaptionRefresh();
    });
    if (!message.isEmpty())
        modUI::MsgBox(message, icon, QStringLiteral("刪除程序"));
}
