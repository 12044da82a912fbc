/*
 * Edits system-wide settings: the default measurement unit, the separator used when that unit is
 * the catty unit, and the fixed code lengths for products, customers and suppliers. A further tab
 * only states the rounding rules. Values come from modMain and the unit table at construction. On
 * OK, the code lengths and the unit are checked, a list of UPDATE statements is built and run in
 * one transaction, and a restart is requested. Every method that walks the code-length boxes
 * follows Lengths' order: product, customer, supplier.
 */
#include "admin/frmST_SettingSystem.h"

#include "base/Procedure.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/KeyPreview.h"
#include "base/MsgBox.h"
#include "ui/Panels.h"
#include "ui/ToolBar.h"
#include "units/modSystem_TORVO.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Only units flagged as system weight units are offered. BoundColumn becomes each entry's data and
// ListField its text.
const QString UnitsStatement =
    QStringLiteral("SELECT MeasurementUnitID AS BoundColumn, MeasurementUnitName AS ListField "
                   "FROM [BC_MeasurementUnit] ") +
    QStringLiteral("WHERE (SystemWeightUnit = 1) ORDER BY SortOrder, MeasurementUnitName ");

// A code length's box, locked once the table holds codes: their length can't change any more.
struct CodeLength
{
    // name is the box's object name, caption its UTF-8 label, table the table counted to decide
    // the lock, and column the SS_SystemSetting column that save writes.
    const char *name;
    const char *caption;
    const char *table;
    const char *column;
};

const CodeLength Lengths[] = {
    {"cmbIdLengthProduct", "產品代碼", "BF_Product", "FixedLengthProductID"},
    {"cmbIdLengthCustomer", "客戶代碼", "BF_Customer", "FixedLengthCustomerID"},
    {"cmbIdLengthSupplier", "廠商代碼", "BF_Supplier", "FixedLengthSupplierID"},
};

} // namespace

frmST_SettingSystem::frmST_SettingSystem(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmST_SettingSystem"));
    setWindowTitle(QStringLiteral("系統全域設定"));
    QToolBar *toolBar =
        modUI::CreateToolBar(this, QStringLiteral("tlbOrder"),
                             {{QStringLiteral("OK"), QStringLiteral("確定"), QString()},
                              {QStringLiteral("Quit"), QStringLiteral("離開"), QString()}},
                             [this](const QString &key) {
                                 // OK runs save inside Procedure::Run. Any other key closes the
                                 // dialog without saving.
                                 if (key == QLatin1String("OK"))
                                     Procedure::Run(QStringLiteral("frmST_SettingSystem.cmdOK_Click"),
                                                    [this] { save(); });
                                 else
                                     reject();
                             });
    QTabWidget *tabs = modUI::CreateSettingTabs(this, QStringLiteral("sstSystem"));
    tabs->addTab(createSystemTab(), QStringLiteral("系統設定"));
    tabs->addTab(createCodeTab(), QStringLiteral("代碼設定"));
    tabs->addTab(createRoundingTab(), QStringLiteral("小數點取捨"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(tabs);
    // Values are loaded after the tabs exist, since loadValues fills their widgets.
    Procedure::Run(QStringLiteral("frmST_SettingSystem.Form_Load"), [this] { loadValues(); });
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

QWidget *frmST_SettingSystem::createSystemTab()
{
    auto *page = new QWidget;
    m_unit = new QComboBox(page);
    m_unit->setObjectName(QStringLiteral("cmbSystemDefaultUnit"));
    m_separator = new QComboBox(page);
    m_separator->setObjectName(QStringLiteral("cmbSeparateString"));
    m_separator->addItems({QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral("@")});
    m_sample = new QLineEdit(page);
    m_sample->setObjectName(QStringLiteral("txtSeparateStringSampleValue"));
    m_sample->setEnabled(false);
    QLabel *separatorLabel = modUI::CreateLabelPanel(QStringLiteral("單位分隔符號"), page, 110);
    separatorLabel->setObjectName(QStringLiteral("sspSeparateString"));
    QLabel *sampleLabel = modUI::CreateLabelPanel(QStringLiteral("顯示範例"), page, 110);
    sampleLabel->setObjectName(QStringLiteral("sspSeparateStringSample"));
    QLabel *sampleName = modUI::CreateValuePanel(page, 0);
    sampleName->setObjectName(QStringLiteral("sspSeparateStringSampleName"));
    sampleName->setText(QStringLiteral("1台斤又15兩"));
    // These five controls are shown or hidden together by unitChosen.
    m_separatorControls = {separatorLabel, m_separator, sampleLabel, m_sample, sampleName};

    auto *grid = new QGridLayout(page);
    grid->addWidget(modUI::CreateLabelPanel(QStringLiteral("系統預設單位"), page, 110), 0, 0);
    grid->addWidget(m_unit, 0, 1);
    grid->addWidget(separatorLabel, 1, 0);
    grid->addWidget(m_separator, 1, 1);
    grid->addWidget(sampleLabel, 2, 0);
    grid->addWidget(m_sample, 2, 1);
    grid->addWidget(sampleName, 2, 2);
    grid->setRowStretch(3, 1);
    // Signals are connected after the separator's items are added, so filling it calls nothing.
    // Filling the unit box in loadValues does reach unitChosen.
    connect(m_unit, &QComboBox::currentIndexChanged, this, &frmST_SettingSystem::unitChosen);
    connect(m_separator, &QComboBox::currentIndexChanged, this, &frmST_SettingSystem::writeSample);
    return page;
}

QWidget *frmST_SettingSystem::createCodeTab()
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(QStringLiteral("代碼長度設定"), page);
    auto *form = new QFormLayout(group);
    QStringList lengths;
    // The list offers 2 to 12, the same range checkLengths accepts.
    for (int n = 2; n <= 12; ++n)
        lengths << QString::number(n);
    QComboBox **boxes[] = {&m_lengthProduct, &m_lengthCustomer, &m_lengthSupplier};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QComboBox(group);
        box->setObjectName(QLatin1String(Lengths[i].name));
        // The box is editable, so any text can be typed; checkLengths judges it on save.
        box->setEditable(true);
        box->addItems(lengths);
        // Locked while codes exist, and while it can't be told whether they do.
        box->setEnabled(false);
        Procedure::Run(QStringLiteral("frmST_SettingSystem.Form_Load"), [&] {
            // A row count of zero enables the box. An exception inside Procedure::Run leaves it
            // disabled.
            box->setEnabled(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [") +
                                           QLatin1String(Lengths[i].table) + QStringLiteral("]")) <= 0);
        });
        form->addRow(QString::fromUtf8(Lengths[i].caption), box);
        *boxes[i] = box;
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget *frmST_SettingSystem::createRoundingTab()
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(QStringLiteral("入庫單"), page);
    auto *form = new QFormLayout(group);
    // This tab is text only, with no controls, and save always writes 0 to both rounding columns.
    form->addRow(QStringLiteral("成本"), new QLabel(QStringLiteral("四捨五入至整數位"), group));
    form->addRow(QStringLiteral("入庫量"),
                 new QLabel(QStringLiteral("無條件進位至整數位"), group));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

void frmST_SettingSystem::loadValues()
{
    // Without a connection the unit box stays empty, and no unit can be saved.
    if (modConn::OpenConnection()) {
        Recordset rs;
        rs.open(UnitsStatement, modConn::SharedConnection());
        for (; !rs.eof(); rs.moveNext())
            m_unit->addItem(modDB::NullToString(rs.value(QStringLiteral("ListField"))),
                            modDB::NullToString(rs.value(QStringLiteral("BoundColumn"))));
        rs.close();
        modConn::CloseConnection();
    }
    // findData returns -1 for a default unit that is not in the list, which leaves no selection.
    m_unit->setCurrentIndex(m_unit->findData(QString::number(modMain::SystemDefaultUnitID)));
    // An empty stored separator shows no selection, just as one not in the list does.
    m_separator->setCurrentIndex(modMain::UnitSeparateString.isEmpty()
                                     ? -1
                                     : m_separator->findText(modMain::UnitSeparateString));
    m_lengthProduct->setCurrentText(QString::number(modMain::FixedLengthProductID));
    m_lengthCustomer->setCurrentText(QString::number(modMain::FixedLengthCustomerID));
    m_lengthSupplier->setCurrentText(QString::number(modMain::FixedLengthSupplierID));
    // unitChosen is called directly because setting an index equal to the current one emits no
    // change signal.
    unitChosen();
}

void frmST_SettingSystem::unitChosen()
{
    const bool catty =
        m_unit->currentData().toString() == QString::number(modSystem_TORVO::CattyUnitID);
    for (QWidget *control : m_separatorControls)
        control->setVisible(catty);
    writeSample();
}

void frmST_SettingSystem::writeSample()
{
    // With "/" chosen the sample reads "1/15"; with nothing chosen it reads "115".
    m_sample->setText(QStringLiteral("1") + m_separator->currentText() + QStringLiteral("15"));
}

bool frmST_SettingSystem::checkLengths()
{
    const QComboBox *boxes[] = {m_lengthProduct, m_lengthCustomer, m_lengthSupplier};
    for (int i = 0; i < 3; ++i) {
        // A locked box is neither checked nor saved.
        if (!boxes[i]->isEnabled())
            continue;
        bool numeric = false;
        // " 8 " passes as 8, "1" fails the range check, and "abc" fails as not numeric.
        const int length = boxes[i]->currentText().trimmed().toInt(&numeric);
        const QString caption =
            QStringLiteral("「") + QString::fromUtf8(Lengths[i].caption) + QStringLiteral("」");
        QString failure;
        if (!numeric)
            failure = caption + QStringLiteral("長度設定不正確");
        else if (length < 2 || length > 12)
            failure = caption + QStringLiteral("長度設定應介於 2 至 12 之間");
        // The first failing box shows its message and stops the save.
        if (!failure.isEmpty()) {
            modUI::MsgBox(failure, modUI::Exclamation, QStringLiteral("表單檢核"));
            return false;
        }
    }
    return true;
}

// Every statement in one transaction: a failure leaves the settings as they were and says so.
void frmST_SettingSystem::save()
{
    if (!checkLengths())
        return;
    const QString title = QStringLiteral("儲存系統設定");
    const QString unitText = m_unit->currentData().toString();
    bool numeric = false;
    // An empty unit box gives empty data, which fails here and shows both messages.
    const int unit = unitText.toInt(&numeric);
    if (!numeric) {
        modUI::MsgBox(QStringLiteral("「系統預設單位：") + unitText + QStringLiteral("」不正確"),
                      modUI::OKOnly, title);
        modUI::MsgBox(QStringLiteral("儲存失敗"), modUI::OKOnly, title);
        return;
    }
    QStringList statements = {
        QStringLiteral("UPDATE [BC_MeasurementUnit] SET SystemDefaultUnit = 1 ") +
            QStringLiteral("WHERE (MeasurementUnitID = ") + QString::number(unit) +
            QStringLiteral(") "),
        QStringLiteral("UPDATE [BC_MeasurementUnit] SET SystemDefaultUnit = 0 ") +
            QStringLiteral("WHERE (MeasurementUnitID <> ") + QString::number(unit) +
            QStringLiteral(") ")};
    // The separator is written only when the catty unit is the default.
    if (unit == modSystem_TORVO::CattyUnitID)
        statements << QStringLiteral("UPDATE [BC_MeasurementUnit] SET UnitSeparateString = '") +
                          modDB::SqlText(m_separator->currentText()) + QStringLiteral("' ") +
                          QStringLiteral("WHERE (MeasurementUnitID = 5) ");
    statements << QStringLiteral("UPDATE [SS_SystemSetting] SET RoundLengthQty = ") +
                      QStringLiteral("0") + QStringLiteral(", RoundLengthAmount = ") +
                      QStringLiteral("0") + QStringLiteral(" WHERE ID = 1 ");
    const QComboBox *boxes[] = {m_lengthProduct, m_lengthCustomer, m_lengthSupplier};
    // Only enabled boxes are written, so a locked length is left as stored.
    for (int i = 0; i < 3; ++i)
        if (boxes[i]->isEnabled())
            statements << QStringLiteral("UPDATE [SS_SystemSetting] SET ") +
                              QLatin1String(Lengths[i].column) + QStringLiteral(" = ") +
                              QString::number(boxes[i]->currentText().trimmed().toInt()) +
                              QStringLiteral(" WHERE ID = 1 ");
    bool saved = false;
    if (modConn::OpenConnection()) {
        modConn::TransactionScope transaction;
        saved = true;
        for (const QString &sql : statements)
            saved = saved && modConn::ExecuteCommand(sql) >= 0;
        if (saved)
            transaction.commit();
    }
    // The connection is closed on every path, including when opening it failed.
    modConn::CloseConnection();
    // Success only reports back; the values in modMain are not updated here, hence the restart
    // request.
    if (saved)
        modUI::MsgBox(QStringLiteral("設定已完成") + QLatin1String(modMain::CRLF) +
                          QLatin1String(modMain::CRLF) + QStringLiteral("請重新啟動系統"),
                      modUI::Information, title);
    else
        modUI::MsgBox(QStringLiteral("儲存失敗"), modUI::OKOnly, title);
}

bool frmST_SettingSystem::keyPreview(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}
