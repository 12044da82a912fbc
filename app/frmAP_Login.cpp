/*
 * Runs the login dialog. The id box is filled at load, the caret waits in the password box, and
 * the login button runs LoginCheck. LoginCheck opens the shared connection and reads the user's
 * row by the upper-cased id. It compares the typed password with the stored form; on success it
 * sets the logged-in id and name, remembers the id and rewrites an older stored form. The dialog
 * is accepted only after a successful check. Unless setOpensFrame(false) was called, a maximised
 * main window then opens.
 */
#include "app/frmAP_Login.h"

#include "base/Password.h"
#include "base/SettingsStore.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "base/MsgBox.h"
#include "ui/TextBoxBehaviour.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

frmAP_Login::frmAP_Login(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAP_Login"));
    setWindowTitle(QStringLiteral("Verdalo - 系統登入（請輸入帳號、密碼）"));
    createControls();
    createLayout();
    // Esc is caught before any control sees it. The flag lets the caller tell Esc from other
    // rejections, and returning true marks the key as handled.
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        m_quit = true;
        reject();
        return true;
    });
    formLoad();
}

void frmAP_Login::createControls()
{
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("txtIdUser"));
    m_id->setMaxLength(16);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPWD"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(16);
    m_login = new QPushButton(QStringLiteral("登入"), this);
    m_login->setObjectName(QStringLiteral("cmdLogin"));
    m_login->setAutoDefault(false);
    modUI::AttachTextBox(m_id, modUI::KindLoginId, {nullptr, m_password});
    modUI::AttachTextBox(m_password, modUI::KindPassword, {m_id, nullptr});
    connect(m_login, &QPushButton::clicked, this, &frmAP_Login::loginClicked);
}

void frmAP_Login::createLayout()
{
    auto *title = new QLabel(QStringLiteral("Verdalo 蔬果配銷管理系統"), this);
    QFont big = title->font();
    // The title is 1.6 times the default size, so 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("帳號"), m_id);
    form->addRow(QStringLiteral("密碼"), m_password);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 24);
    layout->addWidget(title);
    layout->addSpacing(16);
    layout->addLayout(form);
    layout->addWidget(m_login, 0, Qt::AlignRight);
    setFixedSize(420, 260);
}

void frmAP_Login::paintEvent(QPaintEvent *)
{
    // The background picture: a soft green field.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xE8, 0xF5, 0xE9));
    gradient.setColorAt(1, QColor(0xC8, 0xE6, 0xC9));
    painter.fillRect(rect(), gradient);
}

void frmAP_Login::formLoad()
{
    m_id->setText(modSystem::GetLastLoginUser());
    m_id->setText(QStringLiteral("SUPERVISOR"));
}

void frmAP_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base class has shown the dialog, so it lands on a visible box.
    modUI::SetFocusTextBox(m_password); // the caret waits in the password box
}

bool frmAP_Login::LoginCheck(QString &reason)
{
    reason.clear();
    // The id is trimmed and upper-cased, and the query compares UPPER(IdUser), so " admin" finds
    // ADMIN. The password is only trimmed, so its case still counts.
    const QString id = m_id->text().trimmed().toUpper();
    const QString typed = m_password->text().trimmed();
    // When the connection can't be opened, the check returns false with the reason still empty.
    if (!modConn::OpenConnection())
        return false;
    Recordset rs;
    rs.open(QStringLiteral("SELECT IdUser, PWD, NameUser ") + QStringLiteral("FROM [BF_User] WHERE (UPPER(IdUser) = '")
                + modDB::SqlText(id) + QStringLiteral("')"),
            modConn::SharedConnection());
    bool ok = false;
    // Read before branching so the rehash test below still has it after the recordset is closed.
    // It is empty when no row matched.
    const QString stored = rs.eof() ? QString() : modDB::NullToString(rs.value(1));
    // An unknown id and a wrong password give the same text; only the box that gets focus differs.
    if (rs.eof()) {
        reason = QStringLiteral("登入帳號或密碼錯誤");
        modUI::SetFocusTextBox(m_id, true);
    } else if (!modMain::PasswordMatches(typed, stored)) {
        reason = QStringLiteral("登入帳號或密碼錯誤");
        modUI::SetFocusTextBox(m_password, true);
    } else {
        // The id is kept as the table stores it, not as typed, so the rewrite below finds the row
        // by exact IdUser.
        modMain::IdUserLogin = modDB::NullToString(rs.value(0));
        modMain::NameUserLogin = modDB::NullToString(rs.value(2));
        modSystem::SaveLastLoginUser(modMain::IdUserLogin);
        ok = true;
    }
    rs.close();
    // Runs only after a successful match, while the shared connection is still open.
    if (ok && modMain::PasswordNeedsNewHash(stored))
        replaceStoredPassword(typed);
    modConn::CloseConnection();
    return ok;
}

// The password just shown replaces an older stored form, bound as a value so that no trace
// holds it. A file that can't be written now keeps the old form, which still logs in and is
// replaced at a later login.
void frmAP_Login::replaceStoredPassword(const QString &typed)
{
    try {
        Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM [BF_User] WHERE (IdUser = '")
                    + modDB::SqlText(modMain::IdUserLogin) + QStringLiteral("') "),
                modConn::SharedConnection(), Recordset::Mode::Updatable);
        if (!rs.eof()) {
            rs.setValue(QStringLiteral("PWD"), modMain::HashPassword(typed));
            rs.update();
        }
        rs.close();
    } catch (const DbError &) {
    }
}

void frmAP_Login::loginClicked()
{
    QString reason;
    bool ok = false;
    try {
        ok = LoginCheck(reason);
    } catch (const DbError &error) {
        modConn::CloseConnection();
        reason = error.description();
    }
    if (!ok) {
        modUI::MsgBox(reason, modUI::Exclamation, QStringLiteral("登入失敗"));
        return;
    }
    accept();
    if (!m_opensFrame)
        return;
    auto *frame = new frmAP_Main;
    // The frame frees itself when closed; nothing keeps this pointer.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->showMaximized();
    frame->activateWindow(); // the keyboard goes on in the main window, menus and all
}
