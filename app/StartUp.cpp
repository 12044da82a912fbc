#include "app/StartUp.h"

#include "base/DbError.h"

#include "admin/frmST_SettingClient.h"
#include "admin/frmST_SettingSystem.h"
#include "base/ExceptionReport.h"
#include "base/MainMenu.h"
#include "base/Procedure.h"
#include "base/SettingsStore.h"
#include "app/DailyBackupRun.h"
#include "app/frmAP_Login.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "base/MsgBox.h"

#include <QApplication>

namespace modMain {
namespace {

const QString Crlf = QLatin1String(CRLF);

void showNoServerAddress()
{
    modUI::MsgBox(QStringLiteral("尚未設定伺服器IP位址") + Crlf + Crlf
                      + QStringLiteral("請至「系統環境設定」指定適當資料庫伺服器位置"),
                  modUI::Exclamation | modUI::OKOnly, QStringLiteral("系統初始化"));
    frmST_SettingClient window;
    window.exec();
}

bool defaultUnitMissing = false;

// The global settings, where the default unit is set, open only to a logged-in account whose
// menu shows them; permissions that can't be read show them to nobody.
void setDefaultUnitAfterLogin()
{
    bool allowed = false;
    try {
        allowed = modDB_TORVO::MenuNodesShownTo(IdUserLogin, NodeKeysOf("mnuSS_SystemSetting"));
    } catch (const DbError &) {
    }
    if (!allowed) {
        modUI::MsgBox(QStringLiteral("尚未設定系統預設單位") + Crlf + Crlf
                          + QStringLiteral("您的帳號無法開啟「全域系統設定」，請由能開啟它的帳號登入後設定"),
                      modUI::Critical | modUI::OKOnly, QStringLiteral("系統初始化"));
        return;
    }
    frmST_SettingSystem window;
    window.exec();
}

// A stored code length below 2 (or none) means the usual 4.
qint16 codeLength(qint16 stored) { return stored < 2 ? 4 : stored; }

} // namespace

bool Initial()
{
    QString sSQL;
    QString sMsg;
    Procedure proc([&] {
        return ExceptionHeader(QStringLiteral("modMain.Initial"))
            + ExceptionLine(QStringLiteral("sSQL　　　　　　："), sSQL)
            + ExceptionLine(QStringLiteral("sMsg 　　　　　 ："), sMsg)
            + ExceptionLine(QStringLiteral("Provider　　　　："), Provider)
            + ExceptionLine(QStringLiteral("ServerIP　　　　："), ServerIP)
            + ExceptionLine(QStringLiteral("ConnectString　 ："), ConnectString);
    });

    defaultUnitMissing = false;
    SetFixedValues();
    modConn::ResetSharedConnection();
    ServerIP = modSystem::GetServerIP();
    if (ServerIP.isEmpty()) {
        showNoServerAddress();
        return false;
    }
    ConnectString = ComposeConnectString();
    if (!modConn::OpenConnection())
        return false;

    RoundLengthQty = RoundLengthAmount = 0;
    FixedLengthCustomerID = FixedLengthProductID = FixedLengthSupplierID = 0;
    SystemDefaultUnitID = 0;
    DefaultUnitIsCatty = false;
    UnitSeparateString.clear();
    bool hasDefaultUnit = false;
    Recordset rs;
    // A file damaged past its first pages is found only here: it is said as the connection
    // says it, not as a fault of the program.
    bool damaged = false;
    auto openRead = [&] {
        try {
            rs.open(sSQL, modConn::SharedConnection());
        } catch (const DbError &error) {
            if (error.number() != DbError::ServerUnreachable)
                throw;
            damaged = true;
            modConn::CloseConnection();
            modConn::ReportUnreachable(error);
        }
    };
    sSQL = QStringLiteral("SELECT * FROM [SS_SystemSetting] WHERE ID = 1 ");
    proc.step(openRead);
    if (damaged)
        return false;
    if (!proc.left() && rs.isOpen() && !rs.eof()) {
        proc.step([&] { RoundLengthQty = modDB::NullToInteger(rs.value(QStringLiteral("RoundLengthQty"))); });
        proc.step([&] { RoundLengthAmount = modDB::NullToInteger(rs.value(QStringLiteral("RoundLengthAmount"))); });
        proc.step([&] { FixedLengthCustomerID = modDB::NullToInteger(rs.value(QStringLiteral("FixedLengthCustomerID"))); });
        proc.step([&] { FixedLengthProductID = modDB::NullToInteger(rs.value(QStringLiteral("FixedLengthProductID"))); });
        proc.step([&] { FixedLengthSupplierID = modDB::NullToInteger(rs.value(QStringLiteral("FixedLengthSupplierID"))); });
    }
    rs.close();
    FixedLengthCustomerID = codeLength(FixedLengthCustomerID);
    FixedLengthSupplierID = codeLength(FixedLengthSupplierID);
    FixedLengthProductID = codeLength(FixedLengthProductID);

    sSQL = QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName, UnitSeparateString ")
        + QStringLiteral("FROM [BC_MeasurementUnit] WHERE (SystemDefaultUnit = 1) ");
    bool unitsRead = false;
    proc.step([&] {
        openRead();
        unitsRead = rs.isOpen();
    });
    if (damaged)
        return false;
    if (!proc.left() && rs.isOpen()) {
        hasDefaultUnit = !rs.eof();
        if (hasDefaultUnit) {
            proc.step([&] {
                SystemDefaultUnitID = modDB::NullToInteger(rs.value(0));
                DefaultUnitIsCatty = SystemDefaultUnitID == 5;
                if (DefaultUnitIsCatty)
                    UnitSeparateString = modDB::NullToString(rs.value(2));
            });
        }
    }
    rs.close();
    modConn::CloseConnection();
    // Units that could not be read are no missing default unit: no settings window before login.
    if (proc.left() || !unitsRead)
        return false;
    if (!hasDefaultUnit) {
        // Said now; the settings window waits for someone allowed to open it to log in.
        modUI::MsgBox(QStringLiteral("尚未設定系統預設單位"), modUI::Critical | modUI::OKOnly,
                      QStringLiteral("系統初始化"));
        defaultUnitMissing = true;
        return false;
    }
    return true;
}

bool DefaultUnitMissing() { return defaultUnitMissing; }

int RunProgram(QApplication &app)
{
    DailyBackupRun backup;
    const bool ready = Initial();
    if (ready || DefaultUnitMissing()) {
        frmAP_Login login;
        login.setOpensFrame(ready);
        login.exec();
        if (login.quitRequested())
            return 0; // Esc ends the program at once
        if (login.result() == QDialog::Accepted) {
            if (ready)
                backup.start();
            else
                setDefaultUnitAfterLogin(); // then the program ends: the unit is read at start
        }
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return app.exec();
    return 0;
}

} // namespace modMain
