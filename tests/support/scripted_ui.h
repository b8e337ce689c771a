// A scripted stand-in for the user: answers boxes and dialogs in the order queued, and records
// what was shown. Installed for the lifetime of the object.
#pragma once

#include "platform/ui/ui.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class ScriptedUi : public ui::Backend
{
public:
    struct Shown
    {
        QString kind; // "msgbox", "input", "open", "save"
        QString text; // the prompt, or the dialog's title
        QString title;
        int style = 0;
        ui::FileDialogRequest request;
    };

    ScriptedUi();
    ~ScriptedUi() override;

    // Answers for the next boxes, in order. A box with no queued answer takes its first button.
    void answerMsgBox(int result) { mMsgAnswers.push_back(result); }
    // The next box answered with Enter: its default button.
    void answerEnter() { mMsgAnswers.push_back(PressEnter); }
    void answerInput(const QString& value) { mInputAnswers.push_back(value); }
    // A file dialog answered with a path; an empty path cancels.
    void answerFile(const QString& path, int filterIndex = 0)
    {
        mFileAnswers.push_back({ path, filterIndex });
    }

    const std::vector<Shown>& shown() const { return mShown; }
    QStringList messages() const;
    const Shown* lastMessage() const;
    int busyChanges() const { return mBusyChanges; }
    int eventPumps() const { return mEventPumps; }
    QStringList openedUrls() const { return mUrls; }
    void clear() { mShown.clear(); }

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& value) override;
    ui::FileDialogResult showOpen(const ui::FileDialogRequest& request) override;
    ui::FileDialogResult showSave(const ui::FileDialogRequest& request) override;
    void setBusy(bool busy) override;
    void doEvents() override;
    bool openUrl(const QString& url) override;

private:
    static constexpr int PressEnter = 0;
    struct FileAnswer
    {
        QString path;
        int filterIndex;
    };
    ui::FileDialogResult answerDialog(const QString& kind, const ui::FileDialogRequest& request);

    ui::Backend* mPrevious;
    std::deque<int> mMsgAnswers;
    std::deque<QString> mInputAnswers;
    std::deque<FileAnswer> mFileAnswers;
    std::vector<Shown> mShown;
    int mBusyChanges = 0;
    int mEventPumps = 0;
    QStringList mUrls;
};
