/*
 * Reads and writes printing settings through the reader and writer handed to SetSettingsStore,
 * kept in one function-local store that every call here shares. Before a store is set, or when the
 * text read is not a number, each read falls back to its default. Without a writer, nothing can be
 * saved.
 */
#include "print/PrintSettings.h"

namespace modPrint {
namespace {

struct Store
{
    SettingReader read;
    SettingWriter write;
};

Store &store()
{
    static Store s;
    return s;
}

double number(const QString &name, double fallback)
{
    if (!store().read)
        return fallback;
    bool ok = false;
    const double value = store().read(name).trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

QPointF offset(const char *left, const char *top)
{
    return {number(QLatin1String(left), 0), number(QLatin1String(top), 0)};
}

} // namespace

void SetSettingsStore(SettingReader reader, SettingWriter writer)
{
    store() = {std::move(reader), std::move(writer)};
}

QPointF DocumentPaperOffset() { return offset("PrintOffsetLeft", "PrintOffsetTop"); }

QPointF LabelPaperOffset() { return offset("PrintTFOffsetLeft", "PrintTFOffsetTop"); }

LabelLayout GetLabelLayout()
{
    const LabelLayout defaults;
    LabelLayout layout;
    layout.widthMm = number(QStringLiteral("LabelWidth"), defaults.widthMm);
    layout.heightMm = number(QStringLiteral("LabelHeight"), defaults.heightMm);
    // The count is truncated, so a stored "3.7" gives 3.
    layout.across = int(number(QStringLiteral("LabelsAcross"), defaults.across));
    layout.down = int(number(QStringLiteral("LabelsDown"), defaults.down));
    // One bad value drops all four: a stored LabelsAcross of 0 returns the whole default layout of
    // 70×37 mm labels, 3 across and 8 down.
    if (layout.widthMm <= 0 || layout.heightMm <= 0 || layout.across < 1 || layout.down < 1)
        return defaults;
    return layout;
}

bool SaveLabelLayout(const LabelLayout &layout)
{
    if (!store().write)
        return false;
    const SettingWriter &write = store().write;
    // Writes stop at the first one that fails, and the values already written stay.
    return write(QStringLiteral("LabelWidth"), QString::number(layout.widthMm))
        && write(QStringLiteral("LabelHeight"), QString::number(layout.heightMm))
        && write(QStringLiteral("LabelsAcross"), QString::number(layout.across))
        && write(QStringLiteral("LabelsDown"), QString::number(layout.down));
}

} // namespace modPrint
