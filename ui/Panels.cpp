/*
 * Builds the widgets that forms are laid out from: framed caption and value panels, 12-point entry
 * boxes, "..." pick buttons and tab widgets. Each function creates its widget under the given
 * parent, and entry boxes get their typing rules from AttachTextBox as they are made.
 */
#include "ui/Panels.h"

#include "ui/TextBoxBehaviour.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace modUI {
namespace {

// A width of 0 or less leaves the width free. Every panel is at least 26 pixels high.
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
    QLabel *label = panel(parent, width, QFrame::Sunken);
    QPalette palette = label->palette(); // a locked value stays readable
    // The disabled text colour copies the active one, so setEnabled(false) locks the value without
    // greying it.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
    label->setPalette(palette);
    return label;
}

QLineEdit *CreateEntryBox(QWidget *parent, const QString &objectName, int maxLength, int kind)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setMaxLength(maxLength);
    // Every entry box is 110 pixels wide, whatever its maxLength.
    box->setFixedWidth(110);
    QFont font = box->font();
    font.setPointSize(12);
    box->setFont(font);
    AttachTextBox(box, kind);
    return box;
}

QPushButton *CreatePickButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(objectName);
    button->setFixedWidth(32);
    return button;
}

void SetTextColor(QLineEdit *box, const QColor &color)
{
    QPalette palette = box->palette();
    // Only the Text role changes, so the background and selection keep the palette's colours.
    palette.setColor(QPalette::Text, color);
    box->setPalette(palette);
}

} // namespace modUI

namespace modUI {

QTabWidget *CreateSettingTabs(QWidget *parent, const QString &objectName)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(objectName);
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    return tabs;
}

} // namespace modUI
