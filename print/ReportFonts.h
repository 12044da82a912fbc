#pragma once

#include <QFont>
#include <QString>

namespace modPrint {

// A family the reports name (新細明體, 微軟正黑體, 標楷體, Arial) with an installed face of the
// same look behind it, for computers that lack the named one.
QFont ReportFont(const QString &family, double pointSize, bool bold = false);
// The installed face standing in for a named family; the family itself when none is known.
QString InstalledFace(const QString &family);

} // namespace modPrint
