// The seams to the user: message and input boxes, file dialogs, the busy pointer, the pending-event
// pump and opening links. Core code calls these; the editor installs the Qt backend, tests a
// scripted one.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace ui {

// Message box styles and answers, numbered as the classic MsgBox numbers them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;

// The answers of the buttons of a box of style, left to right (at most three).
struct BoxAnswers
{
    int results[3];
    int count;
};
BoxAnswers ButtonAnswers(int style);
// The answer of the box's default button, the one Enter presses: the first button unless style
// names the second or the third.
int DefaultAnswer(int style);

// The program's name, the title of a message box that has none of its own.
inline const char* const ProgramName = "Quorvane";

// A common open or save dialog. Filter is "Description|pattern|Description|pattern..." with
// several patterns of one entry separated by ";"; FilterIndex counts from 1.
struct FileDialogRequest
{
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString InitDir;
    QString FileName;
    bool OverwritePrompt = true; // save dialogs ask before replacing a file
};

struct FileDialogResult
{
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 1;
};

class Backend
{
public:
    virtual ~Backend() = default;
    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    // Nothing (a null string) when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& value) = 0;
    virtual FileDialogResult showOpen(const FileDialogRequest& request) = 0;
    virtual FileDialogResult showSave(const FileDialogRequest& request) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void doEvents() = 0;
    virtual bool openUrl(const QString& url) = 0;
};

// A backend with no window to show: only its boxes answer; an input box and the file dialogs
// are cancelled, the busy pointer and events are left alone and no link opens.
class WindowlessBackend : public Backend
{
public:
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    FileDialogResult showOpen(const FileDialogRequest&) override { return {}; }
    FileDialogResult showSave(const FileDialogRequest&) override { return {}; }
    void setBusy(bool) override { }
    void doEvents() override { }
    bool openUrl(const QString&) override { return false; }
};

// Installs the backend every call below goes to; returns the previous one. Passing nullptr
// restores the default, which shows nothing and answers every box with its first button.
Backend* setBackend(Backend* backend);
Backend& backend();

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(
    const QString& prompt, const QString& title = QString(), const QString& value = QString());
FileDialogResult ShowOpen(const FileDialogRequest& request);
FileDialogResult ShowSave(const FileDialogRequest& request);
void DoEvents();
bool OpenUrl(const QString& url);

// How often a loop of many short steps lets window events run, in milliseconds: about 30 times
// a second, as often as a window needs to repaint and follow the user's clicks.
constexpr qint64 EventPaceInterval = 33;

// Paces the window events of such a loop: they run at its first step, then whenever the
// interval has gone by since they last ran, however many steps there are.
class EventPace
{
public:
    // True when events are due; the interval then starts again.
    bool due();
    // Lets window events run when they are due.
    void DoEvents();

private:
    QElapsedTimer mSinceEvents;
};

// "There was an error saving <file>: <reason>" with the exclamation icon: how a failed save,
// export or import tells the user when its own message does not say more.
void ShowSaveError(const QString& file, const QString& reason);
// A message's own sentence followed by the reason as a sentence of its own: "There was an error
// loading the map file you selected. The map file ends early." The sentence alone when there is
// no reason.
QString WithReason(const QString& sentence, const QString& reason);

// A message's own sentence followed by the file a write failed on and the reason: "There was an
// error exporting the heightmap for this map. /maps/h.bmp: No space left on device."
QString WithFileReason(const QString& sentence, const QString& file, const QString& reason);

// The busy pointer is one flag: setting it twice needs one reset, never two.
void SetBusy(bool busy);
bool IsBusy();

// While alive, the busy pointer is shown; the previous state returns at the end.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool mWasBusy;
};

// Splits a VB-style filter into Qt's form ("TA map (*.ufo);;All files (*.*)").
QString qtFilter(const QString& vbFilter);
// The Qt filter entry for index (1-based) of a VB-style filter; empty when out of range.
QString qtFilterEntry(const QString& vbFilter, int index);
// The 1-based index of a Qt filter entry within the VB-style filter; 1 when not found.
int vbFilterIndex(const QString& vbFilter, const QString& qtEntry);

} // namespace ui
