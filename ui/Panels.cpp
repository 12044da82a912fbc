#include "ui/Panels.h"

#include <QLabel>
#include <QLineEdit>

namespace modUI {
namespace {

QLabel *panel(QWidget *parent, int width, QFrame::Shadow shadow)
{
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(shadow);
    if (width > 0)
        label->setFixedWidth(width);
    label->setMinimumHeight(26);
    return label;
}

} // namespace

QLabel *CreateLabelPanel(const QString &text, QWidget *parent, int width)
{
    QLabel *label = panel(parent, width, QFrame::Raised);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *CreateValuePanel(QWidget *parent, int width)
{
    return panel(parent, width, QFrame::Sunken);
}

void SetTextColor(QLineEdit *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, color);
    box->setPalette(palette);
}

} // namespace modUI
