// A scripted stand-in for the user.
#include "support/scripted_ui.h"

#include <QCoreApplication>

ScriptedUi::ScriptedUi()
    : mPrevious(ui::setBackend(this))
{ }

ScriptedUi::~ScriptedUi() { ui::setBackend(mPrevious); }

QStringList ScriptedUi::messages() const
{
    QStringList out;
    for (const auto& s : mShown) {
        if (s.kind == "msgbox")
            out << s.text;
    }
    return out;
}

// Walks the record from its end, so the most recent message box is returned; nullptr when none was
// shown. The pointer points into mShown, so a later box or clear() can invalidate it.
const ScriptedUi::Shown* ScriptedUi::lastMessage() const
{
    for (auto it = mShown.rbegin(); it != mShown.rend(); ++it) {
        if (it->kind == "msgbox")
            return &*it;
    }
    return nullptr;
}

// Records the box before answering. With no queued answer it returns the first button's result for
// this style. A queued PressEnter (0) becomes the style's default answer, so a literal 0 is never
// returned.
int ScriptedUi::msgBox(const QString& prompt, int style, const QString& title)
{
    mShown.push_back({ "msgbox", prompt, title, style, {} });
    if (mMsgAnswers.empty())
        return ui::ButtonAnswers(style).results[0];
    const int a = mMsgAnswers.front();
    mMsgAnswers.pop_front();
    return a == PressEnter ? ui::DefaultAnswer(style) : a;
}

// With no queued answer, the box returns the value it opened with, as if the user accepted it
// unchanged.
QString ScriptedUi::inputBox(const QString& prompt, const QString& title, const QString& value)
{
    mShown.push_back({ "input", prompt, title, 0, {} });
    if (mInputAnswers.empty())
        return value;
    QString a = mInputAnswers.front();
    mInputAnswers.pop_front();
    return a;
}

// Both file dialogs record the request with its title as both text and title. An empty queue or an
// empty path gives a default result, read as cancel. A filter index of zero or less keeps the
// request's own.
ui::FileDialogResult ScriptedUi::answerDialog(
    const QString& kind, const ui::FileDialogRequest& request)
{
    mShown.push_back({ kind, request.DialogTitle, request.DialogTitle, 0, request });
    if (mFileAnswers.empty())
        return {};
    FileAnswer a = mFileAnswers.front();
    mFileAnswers.pop_front();
    if (a.path.isEmpty())
        return {};
    return { true, a.path, a.filterIndex > 0 ? a.filterIndex : request.FilterIndex };
}

ui::FileDialogResult ScriptedUi::showOpen(const ui::FileDialogRequest& request)
{
    return answerDialog("open", request);
}

ui::FileDialogResult ScriptedUi::showSave(const ui::FileDialogRequest& request)
{
    return answerDialog("save", request);
}

void ScriptedUi::setBusy(bool) { ++mBusyChanges; }

// Counts the pump and also processes pending Qt events, so queued signals and timers run as the
// real loop would run them.
void ScriptedUi::doEvents()
{
    ++mEventPumps;
    QCoreApplication::processEvents();
}

bool ScriptedUi::openUrl(const QString& url)
{
    mUrls << url;
    return true;
}
