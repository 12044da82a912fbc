/*
 * Shows and saves this computer's own settings: the database server address, read-only facts about
 * the machine, and the print offsets. The constructor builds three tabs and fills them from
 * modMain::ServerIP, modAPI and modSystem's stored print values. The OK tool button writes the
 * address and all four offsets back and asks for a restart; Quit closes the dialog. showModeless
 * keeps a single instance alive across calls.
 */
#include "admin/frmST_SettingClient.h"

#include "admin/modAPI.h"
#include "base/SettingsStore.h"
#include "base/modMain.h"
#include "base/MsgBox.h"
#include "ui/Panels.h"
#include "ui/TextBoxBehaviour.h"
#include "ui/ToolBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a sunken, framed label whose text can be selected but not edited, used for the system
// information values.
QLabel *infoPanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(220);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}

// Each offset box starts at "0" and takes at most three characters.
QLineEdit *offsetBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(3);
    box->setFixedWidth(60);
    modUI::AttachTextBox(box, 40);
    return box;
}

} // namespace

frmST_SettingClient::frmST_SettingClient(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmST_SettingClient"));
    setWindowTitle(QStringLiteral("用戶端電腦設定"));
    createControls();
    createLayout();
    loadValues();
}

void frmST_SettingClient::createControls()
{
    // Both tool buttons report their key to toolBarClicked.
    m_toolBar = modUI::CreateToolBar(this, QStringLiteral("tlbOrder"),
                                     {{QStringLiteral("OK"), QStringLiteral("確定"), {}},
                                      {QStringLiteral("Quit"), QStringLiteral("離開"), {}}},
                                     [this](const QString &key) { toolBarClicked(key); });
    m_tabs = modUI::CreateSettingTabs(this, QStringLiteral("sstSystem"));
    m_tabs->addTab(createSystemTab(), QStringLiteral("系統設定"));
    m_tabs->addTab(createInfoTab(), QStringLiteral("系統資訊"));
    m_tabs->addTab(createPrintTab(), QStringLiteral("列印設定"));
}

QWidget *frmST_SettingClient::createSystemTab()
{
    auto *page = new QWidget;
    m_serverIP = new QLineEdit(page);
    m_serverIP->setObjectName(QStringLiteral("txtSystem_ServerIP"));
    m_serverIP->setMinimumWidth(280);
    auto *browse = new QToolButton(page);
    browse->setObjectName(QStringLiteral("cmdBrowseDatabase"));
    browse->setText(QStringLiteral("…"));
    browse->setToolTip(QStringLiteral("選擇資料庫檔案"));
    connect(browse, &QToolButton::clicked, this, &frmST_SettingClient::browseDatabase);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("伺服器位址"), page));
    row->addWidget(m_serverIP, 1);
    row->addWidget(browse);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget *frmST_SettingClient::createInfoTab()
{
    auto *page = new QWidget;
    m_nameComputer = infoPanel(page, "sspInfo_NameComputer");
    m_localIP = infoPanel(page, "sspInfo_LocalIP");
    m_nameUserOS = infoPanel(page, "sspInfo_NameUserOS");
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("電腦名稱"), m_nameComputer);
    form->addRow(QStringLiteral("用戶端IP"), m_localIP);
    form->addRow(QStringLiteral("作業系統用戶"), m_nameUserOS);
    return page;
}

QWidget *frmST_SettingClient::createPrintTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto addPair = [&](int row, const char *heading, const char *left, const char *top) {
        grid->addWidget(new QLabel(QString::fromUtf8(heading), page), row, 0, 1, 6);
        grid->addWidget(new QLabel(QStringLiteral("左邊界偏移值"), page), row + 1, 0);
        // Boxes are appended left then top, first for the template pair and then for the
        // confirmation pair. Their object names are what offsetName turns into stored names.
        m_offsets << offsetBox(page, left);
        grid->addWidget(m_offsets.last(), row + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("公厘"), page), row + 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("上邊界偏移值"), page), row + 1, 3);
        m_offsets << offsetBox(page, top);
        grid->addWidget(m_offsets.last(), row + 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("公厘"), page), row + 1, 5);
    };
    addPair(0, "票卷範本列印位置修正偏移值", "txtPrintOffsetLeft", "txtPrintOffsetTop");
    addPair(2, "票樣確認文件位置修正偏移值", "txtPrintTFOffsetLeft", "txtPrintTFOffsetTop");
    auto *jobHeading = new QLabel(QStringLiteral("票卷列印作業參數"), page);
    auto *noWait = new QCheckBox(QStringLiteral("使用幕後列印（列印工作不需自動等候）"), page);
    noWait->setObjectName(QStringLiteral("sckPrintJobNoWait"));
    // These two widgets are laid out but hidden. The check box is kept in no member, so its state
    // is never read or saved.
    jobHeading->hide();
    noWait->hide();
    grid->addWidget(jobHeading, 4, 0, 1, 6);
    grid->addWidget(noWait, 5, 0, 1, 6);
    grid->setRowStretch(6, 1);
    return page;
}

void frmST_SettingClient::createLayout()
{
    auto *root = new QVBoxLayout(this);
    // The toolbar goes in the layout's menu-bar slot, above the tabs.
    root->setMenuBar(m_toolBar);
    root->addWidget(m_tabs);
}

void frmST_SettingClient::loadValues()
{
    m_serverIP->setText(modMain::ServerIP);
    m_nameComputer->setText(modAPI::GetComputerNameText());
    m_localIP->setText(modAPI::GetLocalIP());
    m_nameUserOS->setText(modAPI::GetUserNameText());
    for (QLineEdit *box : std::as_const(m_offsets)) {
        const QString stored = modSystem::GetPrintValue(offsetName(box));
        // A stored value that is zero or not a number shows as "0", and "007" shows as "7".
        box->setText(stored.toInt() != 0 ? QString::number(stored.toInt()) : QStringLiteral("0"));
    }
}

// The stored value of an offset box: its name without the "txt".
QString frmST_SettingClient::offsetName(const QLineEdit *box)
{
    // For example, "txtPrintOffsetLeft" becomes "PrintOffsetLeft".
    return box->objectName().mid(3);
}

bool frmST_SettingClient::saveOffsets()
{
    bool saved = true;
    for (QLineEdit *box : std::as_const(m_offsets))
        saved = modSystem::SavePrintValue(offsetName(box), QString::number(box->text().toInt()))
            && saved;
    return saved;
}

void frmST_SettingClient::toolBarClicked(const QString &key)
{
    if (key == QLatin1String("Quit")) {
        close();
        return;
    }
    const QString crlf = QLatin1String(modMain::CRLF);
    // Offsets are saved first and SaveServerIP is the left operand, so both writes always happen.
    // If either fails, the failure message is shown.
    const bool offsetsSaved = saveOffsets();
    if (modSystem::SaveServerIP(m_serverIP->text()) && offsetsSaved)
        modUI::MsgBox(QStringLiteral("設定已完成") + crlf + crlf + QStringLiteral("請重新啟動系統"),
                      modUI::Information, QStringLiteral("儲存系統設定"));
    else
        modUI::MsgBox(QStringLiteral("儲存失敗"), modUI::OKOnly, QStringLiteral("儲存系統設定"));
}

void frmST_SettingClient::browseDatabase()
{
    // The file dialog opens at the current field text. Cancelling returns an empty path and leaves
    // the field unchanged.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("選擇資料庫檔案"), m_serverIP->text(),
        QStringLiteral("資料庫檔案 (*.db *.sqlite *.sqlite3);;所有檔案 (*)"));
    if (!path.isEmpty())
        m_serverIP->setText(path);
}

void frmST_SettingClient::showModeless()
{
    // The pointer falls back to null once the window is closed and deleted, so the next call
    // builds a fresh window.
    static QPointer<frmST_SettingClient> window;
    if (!window) {
        window = new frmST_SettingClient;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Over a modal dialog (a picker reading on) a window of its own would be shut out.
    const Qt::WindowModality modality =
        QApplication::activeModalWidget() && QApplication::activeModalWidget() != window
            ? Qt::ApplicationModal
            : Qt::NonModal;
    // A visible window's new modality takes effect only after it is hidden and shown again, which
    // is why it is hidden before the change.
    if (window->windowModality() != modality) {
        window->hide();
        window->setWindowModality(modality);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
