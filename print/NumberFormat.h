#pragma once

#include <QString>

namespace modPrint {

// A number written by a format such as "#,##0", "#,##0.##" or "\"NT$\"#,##0": quoted text is
// written as is, a comma groups thousands, zeros after the point are kept and #s are optional.
QString FormatNumber(double value, const QString &format);

} // namespace modPrint
