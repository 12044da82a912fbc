/*
 * Starts the program. It fixes the local zone for stored times before the application object
 * exists, names and versions the application, and applies the program font. It then registers the
 * server functions and screens and hands control to RunProgram.
 */
#include "app/Screens.h"
#include "app/StartUp.h"
#include "app/VerdaloApplication.h"
#include "data/StoredDateTime.h"
#include "ui/ProgramFont.h"
#include "units/ServerQuantityFunctions.h"

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    VerdaloApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdalo"));
    QApplication::setApplicationVersion(QStringLiteral(VERDALO_VERSION));
    modUI::ApplyProgramFont(app);
    modSystem_TORVO::RegisterServerFunctions();
    modMain::InstallScreens();
    return modMain::RunProgram(app);
}
