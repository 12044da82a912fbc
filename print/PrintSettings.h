#pragma once

#include <QPointF>
#include <QString>

#include <functional>

// What this computer keeps for printing: the paper offsets of the client settings and the
// label sheet last chosen. The program plugs its settings store in at start-up; without one
// the defaults hold and nothing is kept.
namespace modPrint {

struct LabelLayout
{
    double widthMm = 70;
    double heightMm = 37;
    int across = 3;
    int down = 8;
};

using SettingReader = std::function<QString(const QString &name)>;
using SettingWriter = std::function<bool(const QString &name, const QString &text)>;
void SetSettingsStore(SettingReader reader, SettingWriter writer);

// Millimetres that documents (PrintOffsetLeft/Top) and label sheets (PrintTFOffsetLeft/Top)
// are moved on paper, so that pre-printed forms and label sheets line up.
QPointF DocumentPaperOffset();
QPointF LabelPaperOffset();

LabelLayout GetLabelLayout();
bool SaveLabelLayout(const LabelLayout &layout);

} // namespace modPrint
