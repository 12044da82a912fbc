/*
 * Hands the lower layers the shell's windows and functions: each setter gives one layer what it
 * calls when it must report an exception, show a message, react to an unreachable server, store
 * print settings or apply menu permissions.
 */
#include "app/Screens.h"

#include "admin/frmST_SettingClient.h"
#include "app/frmAP_Main.h"
#include "app/frmAP_ModErr.h"
#include "base/ExceptionReport.h"
#include "base/MainMenu.h"
#include "base/SettingsStore.h"
#include "data/modConn.h"
#include "print/PrintSettings.h"
#include "ui/MsgBoxWindow.h"

#include <QApplication>

namespace modMain {

void InstallScreens()
{
    // Like ReportException's own fallback: the code picked in frmAP_ModErr is the answer.
    SetExceptionWindow([](const QString &text) {
        frmAP_ModErr dialog(QApplication::activeWindow());
        dialog.setDetailText(text);
        dialog.exec();
        return dialog.ErrReturn();
    });
    modUI::SetMsgBoxWindow(modUI::ShowMsgBoxWindow);
    modUI::SetMsgNoticeWindow(modUI::ShowMsgNoticeWindow);
    modConn::SetUnreachableHook([] { frmST_SettingClient::showModeless(); });
    SetUnreachableReport(modConn::ReportUnreachable);
    modPrint::SetSettingsStore(modSystem::GetPrintValue, modSystem::SavePrintValue);
    SetMenuPermissionsHook([] {
        // With no main frame yet, nothing is applied.
        if (frmAP_Main *frame = frmAP_Main::instance())
            frame->subMenuSet();
    });
}

} // namespace modMain
