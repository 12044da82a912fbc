#include "ui/MsgBoxWindow.h"

#include "base/WaitPointer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace modUI {
namespace {

struct ButtonEntry
{
    const char *text;
    int answer;
    QMessageBox::ButtonRole role;
};

QList<ButtonEntry> buttonsFor(int style)
{
    switch (style & 0x0F) {
    case OKCancel: return {{"確定", AnswerOK, QMessageBox::AcceptRole}, {"取消", AnswerCancel, QMessageBox::RejectRole}};
    case AbortRetryIgnore: return {{"中止(&A)", AnswerAbort, QMessageBox::RejectRole}, {"重試(&R)", AnswerRetry, QMessageBox::AcceptRole}, {"略過(&I)", AnswerIgnore, QMessageBox::AcceptRole}};
    case YesNoCancel: return {{"是(&Y)", AnswerYes, QMessageBox::YesRole}, {"否(&N)", AnswerNo, QMessageBox::NoRole}, {"取消", AnswerCancel, QMessageBox::RejectRole}};
    case YesNo: return {{"是(&Y)", AnswerYes, QMessageBox::YesRole}, {"否(&N)", AnswerNo, QMessageBox::NoRole}};
    case RetryCancel: return {{"重試(&R)", AnswerRetry, QMessageBox::AcceptRole}, {"取消", AnswerCancel, QMessageBox::RejectRole}};
    default: return {{"確定", AnswerOK, QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case Critical: return QMessageBox::Critical;
    case Question: return QMessageBox::Question;
    case Exclamation: return QMessageBox::Warning;
    case Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int ShowMsgBoxWindow(const MsgBoxRecord &record)
{
    const QString &prompt = record.prompt;
    const int style = record.style;
    const QString &title = record.title;
    QMessageBox box(iconFor(style), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<ButtonEntry> entries = buttonsFor(style);
    QList<QPushButton *> buttons;
    for (const ButtonEntry &entry : entries)
        buttons << box.addButton(QString::fromUtf8(entry.text), entry.role);
    const int defaultIndex = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    box.setDefaultButton(buttons.value(qMin(defaultIndex, int(buttons.size()) - 1)));
    if (entries.size() == 1)
        box.setEscapeButton(buttons.first());
    {
        // A message ends the wait it reports on or asks about: the pointer says so meanwhile.
        const PlainPointer plain;
        box.exec();
    }
    const int index = int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    if (index < 0) // closed by Esc or the close box
        return entries.last().answer == AnswerCancel || entries.size() == 1 ? entries.last().answer : entries.first().answer;
    return entries.at(index).answer;
}

void ShowMsgNoticeWindow(const MsgBoxRecord &record)
{
    // A menu the clerk has open would close under it, and the keys meant for the menu be lost.
    if (QApplication::activePopupWidget()) {
        QTimer::singleShot(200, qApp, [record] { ShowMsgNoticeWindow(record); });
        return;
    }
    QWidget *working = QApplication::activeWindow();
    auto *box = new QMessageBox(iconFor(record.style), record.title, record.prompt,
                                QMessageBox::NoButton, working);
    box->setObjectName(QStringLiteral("MsgNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    QPushButton *ok = box->addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
    ok->setAutoDefault(false);
    box->show();
    // Beside the work, in the lower right corner of the program's biggest window (the one worked
    // in, not a login box closing meanwhile), not over what is typed.
    const auto area = [](const QWidget *w) {
        return qint64(w->frameGeometry().width()) * w->frameGeometry().height();
    };
    QWidget *biggest = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != box && window->isVisible() && (!biggest || area(window) > area(biggest)))
            biggest = window;
    if (biggest) {
        const QRect area = biggest->frameGeometry();
        box->move(qMax(area.left(), area.right() - box->frameGeometry().width() - 16),
                  qMax(area.top(), area.bottom() - box->frameGeometry().height() - 16));
    }
    // A window system that activates every new window anyway gives the keyboard back.
    if (working)
        working->activateWindow();
}

} // namespace modUI
