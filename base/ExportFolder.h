#pragma once

#include <QString>

namespace modSystem {

// Where exports and saved files go: $VERDALO_EXPORT_DIR, or "Verdalo" in the user's documents;
// made when missing.
QString ExportFolder();

} // namespace modSystem
