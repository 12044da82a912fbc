#include "print/ReportFonts.h"

#include <QHash>

namespace modPrint {

QString InstalledFace(const QString &family)
{
    // Faces whose PDF text reads back as written (some CJK faces map shared glyphs to radicals).
    static const QHash<QString, QString> faces = {
        {QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW")},
        {QStringLiteral("微軟正黑體"), QStringLiteral("WenQuanYi Micro Hei")},
        {QStringLiteral("標楷體"), QStringLiteral("AR PL UKai TW")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
    };
    return faces.value(family, family);
}

QFont ReportFont(const QString &family, double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({family, InstalledFace(family)});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace modPrint
