/*
 * Picks the export folder from VERDALO_EXPORT_DIR, or else Verdalo under Documents. Each call
 * creates it with any missing parents before returning the path.
 */
#include "base/ExportFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace modSystem {

QString ExportFolder()
{
    const QString configured = qEnvironmentVariable("VERDALO_EXPORT_DIR");
    const QString folder =
        configured.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  QStringLiteral("/Verdalo")
            : configured;
    QDir().mkpath(folder);
    return folder;
}

} // namespace modSystem
