#include "base/MsgBox.h"

#include "base/modMain.h"

namespace modUI {
namespace {

MsgBoxResponder &responder()
{
    static MsgBoxResponder r;
    return r;
}

MsgBoxResponder &window()
{
    static MsgBoxResponder w;
    return w;
}

MsgNoticeWindow &noticeWindow()
{
    static MsgNoticeWindow w;
    return w;
}

} // namespace

int MsgBox(const QString &shown, int style, const QString &title)
{
    const QString prompt = modMain::HideSecrets(shown);
    if (responder())
        return responder()({prompt, style, title});
    if (window())
        return window()({prompt, style, title});
    switch (style & 0x0F) { // no screen: the answer of the first button
    case AbortRetryIgnore: return AnswerAbort;
    case YesNoCancel:
    case YesNo: return AnswerYes;
    case RetryCancel: return AnswerRetry;
    default: return AnswerOK;
    }
}

void MsgNotice(const QString &shown, int style, const QString &title)
{
    const MsgBoxRecord record{modMain::HideSecrets(shown), style, title};
    if (responder())
        responder()(record);
    else if (noticeWindow())
        noticeWindow()(record);
}

void SetMsgBoxResponder(MsgBoxResponder r) { responder() = std::move(r); }

void SetMsgBoxWindow(MsgBoxResponder w) { window() = std::move(w); }

void SetMsgNoticeWindow(MsgNoticeWindow w) { noticeWindow() = std::move(w); }

} // namespace modUI
