// The seams to the user, with the silent default backend used before one is installed.
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace ui {

namespace {

// Without a window system: boxes print their text and take their first button.
class SilentBackend : public WindowlessBackend
{
public:
    // Prints the title and prompt to standard error and answers with the first button of the
    // style, so a vbYesNo box answers vbYes (6).
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
        return ButtonAnswers(style).results[0];
    }
    // Pending events run only once an application object exists; before that this does nothing.
    void doEvents() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
};

// Built on first use and kept for the rest of the run, so backend() always has something to
// return.
SilentBackend& silent()
{
    static SilentBackend b;
    return b;
}

// Null while no backend is installed; backend() then falls back to the silent one.
Backend* current = nullptr;
// The busy state is kept here rather than asked of the backend, so IsBusy answers the same
// whichever backend is installed.
bool busyFlag = false;

} // namespace

// Only the low four bits pick the buttons; icon and default-button bits are ignored. For
// vbYesNoCancel | vbQuestion = 35, 35 & 0x0F = 3 gives Yes, No, Cancel; values 6 to 15 fall to a
// single OK.
BoxAnswers ButtonAnswers(int style)
{
    switch (style & ButtonsMask) {
    case vbOKCancel:
        return { { vbOK, vbCancel }, 2 };
    case vbAbortRetryIgnore:
        return { { vbAbort, vbRetry, vbIgnore }, 3 };
    case vbYesNoCancel:
        return { { vbYes, vbNo, vbCancel }, 3 };
    case vbYesNo:
        return { { vbYes, vbNo }, 2 };
    case vbRetryCancel:
        return { { vbRetry, vbCancel }, 2 };
    default:
        return { { vbOK }, 1 };
    }
}

int DefaultAnswer(int style)
{
    const BoxAnswers answers = ButtonAnswers(style);
    // The third-button bit is tested first, so a style with both bits picks the third. An index
    // past the box's buttons falls back to the first: vbYesNo | vbDefaultButton3 gives index 2
    // with count 2, so vbYes.
    const int index = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return answers.results[index < answers.count ? index : 0];
}

Backend* setBackend(Backend* b)
{
    Backend* old = current;
    current = b;
    return old;
}

Backend& backend() { return current ? *current : silent(); }

int MsgBox(const QString& prompt, int style, const QString& title)
{
    // An empty title is replaced with the program's name before the backend sees it.
    return backend().msgBox(prompt, style, title.isEmpty() ? QString(ProgramName) : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& value)
{
    return backend().inputBox(prompt, title.isEmpty() ? QString(ProgramName) : title, value);
}

FileDialogResult ShowOpen(const FileDialogRequest& request) { return backend().showOpen(request); }
FileDialogResult ShowSave(const FileDialogRequest& request) { return backend().showSave(request); }
void DoEvents() { backend().doEvents(); }
bool OpenUrl(const QString& url) { return backend().openUrl(url); }

bool EventPace::due()
{
    // The first call finds the timer not started and runs events. A call inside 33 ms leaves the
    // timer running, so the interval counts from when events last ran, not from the last call.
    if (mSinceEvents.isValid() && mSinceEvents.elapsed() < EventPaceInterval)
        return false;
    mSinceEvents.start();
    return true;
}

void EventPace::DoEvents()
{
    if (due())
        ui::DoEvents();
}

void SetBusy(bool busy)
{
    // A repeated state reaches the backend once only.
    if (busy == busyFlag)
        return;
    busyFlag = busy;
    backend().setBusy(busy);
}

bool IsBusy() { return busyFlag; }

// Records the state before showing the pointer, so the destructor restores it: an inner
// BusyPointer inside an outer one leaves the pointer busy when it ends.
BusyPointer::BusyPointer()
    : mWasBusy(busyFlag)
{
    SetBusy(true);
}
BusyPointer::~BusyPointer() { SetBusy(mWasBusy); }

namespace {

// Takes the parts in description and pattern pairs; an unpaired last part is dropped. "Maps
// (*.ufo)|*.ufo;*.tnt|All|*.*" gives "Maps (*.ufo *.tnt)" and "All (*.*)": a trailing
// parenthesised part of the description is replaced by the entry's own patterns.
QStringList vbFilterEntries(const QString& vbFilter)
{
    QStringList parts = vbFilter.split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(';', ' ');
        if (description.endsWith(')') && description.contains('('))
            description = description.left(description.lastIndexOf('(')).trimmed();
        entries << QString("%1 (%2)").arg(description, patterns);
    }
    return entries;
}

} // namespace

QString qtFilter(const QString& vbFilter) { return vbFilterEntries(vbFilter).join(";;"); }

QString qtFilterEntry(const QString& vbFilter, int index)
{
    QStringList entries = vbFilterEntries(vbFilter);
    // Index counts from 1, matching FileDialogRequest::FilterIndex.
    if (index < 1 || index > entries.size())
        return {};
    return entries[index - 1];
}

int vbFilterIndex(const QString& vbFilter, const QString& qtEntry)
{
    // The entry must match one built by vbFilterEntries exactly.
    qsizetype at = vbFilterEntries(vbFilter).indexOf(qtEntry);
    return at < 0 ? 1 : int(at) + 1;
}

void ShowSaveError(const QString& file, const QString& reason)
{
    MsgBox(QStringLiteral("There was an error saving %1: %2").arg(file, reason), vbExclamation);
}

QString WithReason(const QString& sentence, const QString& reason)
{
    QString told = reason.trimmed();
    if (told.isEmpty())
        return sentence;
    // Capitalises the first letter and ends with a full stop: " the file ends early" becomes "The
    // file ends early.".
    told[0] = told[0].toUpper();
    if (!told.endsWith('.'))
        told += '.';
    return sentence + ' ' + told;
}

QString WithFileReason(const QString& sentence, const QString& file, const QString& reason)
{
    // Unlike WithReason, the reason keeps its case, since it follows the file name after a colon.
    QString told = reason.trimmed();
    if (told.isEmpty())
        told = QStringLiteral("the file could not be written");
    if (!told.endsWith('.'))
        told += '.';
    return sentence + ' ' + file + ": " + told;
}

} // namespace ui
