#include "masterdata/frmBF_User.h"

#include "base/modMain.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/BoxEvents.h"
#include "ui/TextBoxBehaviour.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

MasterDataWindow::Definition definition()
{
    MasterDataWindow::Definition d;
    d.caption = QStringLiteral("使用者基本資料建檔");
    d.table = QStringLiteral("BF_User");
    d.keyColumn = QStringLiteral("IdUser");
    d.nameColumn = QStringLiteral("NameUser");
    d.listStatement = QStringLiteral("SELECT IdUser AS ListField, IdUser FROM [BF_User] ");
    d.listBoundColumn = QStringLiteral("IdUser");
    d.closingText = QStringLiteral(" 筆紀錄）");
    d.identifier = MasterDataWindow::Identifier::Typed;
    d.identifierLength = 16;
    d.auditColumns = true;
    d.escapeOnly = true;
    d.toolButtons = {
        {QStringLiteral("AddNew"), QStringLiteral("新增"), QStringLiteral("新增")},
        {QStringLiteral("Modify"), QStringLiteral("修改"), QStringLiteral("修改")},
        {QStringLiteral("Delete"), QStringLiteral("刪除"), QStringLiteral("作廢")},
        {QString(), QString(), QString()},
        {QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消")},
        {QStringLiteral("Save"), QStringLiteral("儲存"), QStringLiteral("存檔")},
        {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
        {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開")},
    };
    return d;
}

QLabel *picture(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QApplication::style()->standardIcon(icon).pixmap(20, 20));
    label->hide();
    return label;
}

} // namespace

frmBF_User::frmBF_User(QWidget *parent)
    : MasterDataWindow(QStringLiteral("frmBF_User"), definition(), parent)
{
    // An account takes exactly what the login's account box takes, or no one could log in.
    m_account = addIdentifierBox(QStringLiteral("txtIdUser"), QStringLiteral("使用者帳號"),
                                 modUI::KindLoginId);
    m_password = addTextField(QStringLiteral("txtPWD"), QStringLiteral("使用者密碼"),
                              QStringLiteral("PWD"), 16, modUI::KindPassword, FieldKind::Password);
    m_password->setEchoMode(QLineEdit::Password);
    m_verify = new QLineEdit(this);
    m_verify->setObjectName(QStringLiteral("txtPwdVerify"));
    m_verify->setMaxLength(16);
    m_verify->setEchoMode(QLineEdit::Password);
    modUI::AttachTextBox(m_verify, modUI::KindPassword); // as the password and the login box
    addControl(QStringLiteral("密碼驗證"), m_verify);
    m_matchOK = picture(this, "imgPwdOK", QStyle::SP_DialogApplyButton);
    m_matchRejected = picture(this, "imgPwdReject", QStyle::SP_DialogCancelButton);
    addBeside(m_matchOK);
    addBeside(m_matchRejected);
    m_name = addTextField(QStringLiteral("txtNameUser"), QStringLiteral("姓名"),
                          QStringLiteral("NameUser"), 4);
    addTextField(QStringLiteral("txtNote"), QStringLiteral("備註"), QStringLiteral("Note"), 32);
    setNameBox(m_name);
    connect(m_password, &QLineEdit::textChanged, this, [this] {
        m_matchOK->hide();
        m_matchRejected->hide();
    });
    modUI::OnLeaving(m_verify, [this] { showMatch(); });
}

// Compared letter for letter; the focus is never held back.
void frmBF_User::showMatch()
{
    const bool same = m_verify->text() == m_password->text();
    m_matchOK->setVisible(same);
    m_matchRejected->setVisible(!same);
}

void frmBF_User::clearForAddNew()
{
    MasterDataWindow::clearForAddNew();
    m_verify->clear();
}

void frmBF_User::recordLoaded()
{
    m_verify->setText(m_password->text());
}

void frmBF_User::modeChanged(bool edit)
{
    m_verify->setEnabled(edit);
    // The stored password is never shown: an empty box keeps it.
    m_password->setPlaceholderText(edit && !isAddingNew() ? QStringLiteral("（留空則不變更密碼）")
                                                          : QString());
    if (edit)
        return;
    m_matchOK->hide();
    m_matchRejected->hide();
}

// Modify leaves the caret in the password box, its text selected.
void frmBF_User::focusForModify()
{
    modUI::SetFocusTextBox(m_password, true);
}

// An account must be given, typeable at the login and new; the two password boxes must agree.
bool frmBF_User::FormSaveCheck()
{
    return checkRequired(m_account, requiredMessage(QStringLiteral("使用者帳號")))
        && (!isAddingNew() || (checkAccountTypeable() && checkAccountFree()))
        && checkPasswordsAgree();
}

// A text set without typing may hold what the login's account box refuses.
bool frmBF_User::checkAccountTypeable()
{
    const QString refused = modUI::RefusedCharacters(m_account->text().trimmed(),
                                                     modUI::KindLoginId);
    if (refused.isEmpty())
        return true;
    showCheckMessage(QStringLiteral(" 「使用者帳號」不可含有「") + refused
                         + QStringLiteral("」\r\n\r\n登入時無法輸入這些字元，請重新輸入"),
                     m_account, true);
    return false;
}

// Accounts are compared with accounts, whatever the users are called.
bool frmBF_User::checkAccountFree()
{
    const QString account = m_account->text().trimmed().toUpper();
    if (modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_User] WHERE (IdUser = '")
                       + sqlText(account) + QStringLiteral("') ")) <= 0)
        return true;
    showCheckMessage(duplicateMessage(QStringLiteral("使用者帳號")), m_account, true);
    return false;
}

// A password that differs from its verification is a typing slip nobody could log in with.
bool frmBF_User::checkPasswordsAgree()
{
    if (m_verify->text() == m_password->text())
        return true;
    showMatch();
    showCheckMessage(QStringLiteral(" 「使用者密碼」與「密碼驗證」不相符\r\n\r\n請重新輸入密碼驗證"),
                     m_verify, true);
    return false;
}

// Nobody could log in, or nobody could manage accounts and permissions, after these deletions.
QString frmBF_User::deleteGuard()
{
    const QString account = identifierText().trimmed();
    if (account.compare(modMain::IdUserLogin, Qt::CaseInsensitive) == 0)
        return QStringLiteral("目前登入的帳號不可刪除");
    if (modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_User] ")) <= 1)
        return QStringLiteral("最後一個帳號不可刪除，否則將無人能登入系統");
    if (modDB_TORVO::CountAdministrators(account) == 0
        && modDB_TORVO::CountAdministrators(QString()) > 0)
        return QStringLiteral("此帳號是唯一能開啟「系統使用者建檔」與「使用者權限設定」的帳號，不可刪除");
    return MasterDataWindow::deleteGuard();
}

QString frmBF_User::deleteQuestion()
{
    return QStringLiteral("是否欲刪除以下紀錄\r\n\r\n帳　號：") + m_account->text() +
           QStringLiteral("\r\n使用者：") + m_name->text();
}
