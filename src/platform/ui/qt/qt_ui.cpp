// The Qt backend of the seams to the user: real message boxes, file dialogs and pointer.
#include "platform/ui/qt/qt_ui.h"

#include "platform/ui/qt/file_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace ui {

namespace {

// Reads only the icon bits of style, so button and default bits in the same value never change the
// icon; a style with none of the four icons shows none.
QMessageBox::Icon iconOf(int style)
{
    switch (style & IconMask) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The button of the box that gives answer.
QMessageBox::StandardButton buttonOf(int answer)
{
    switch (answer) {
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    default:
        // Any answer not listed, vbOK among them, becomes the Ok button.
        return QMessageBox::Ok;
    }
}

// The folder the dialog opens in, with the proposed file name when there is one.
QString startPath(const FileDialogRequest& request)
{
    return request.FileName.isEmpty() ? request.InitDir
                                      : QDir(request.InitDir).filePath(request.FileName);
}

// Preselects the filter entry that FilterIndex names, when qtFilterEntry finds one, then runs the
// dialog at its kept size. A cancelled dialog or one with no file gives the empty result;
// otherwise the filter the user left selected is mapped back to its index in request.Filter.
FileDialogResult chosenFile(QFileDialog& dialog, const FileDialogRequest& request)
{
    const QString entry = qtFilterEntry(request.Filter, request.FilterIndex);
    if (!entry.isEmpty())
        dialog.selectNameFilter(entry);
    if (!execFileDialog(dialog))
        return {};
    // value(0) yields an empty string when nothing was selected, which the next check turns into
    // the empty result.
    const QString name = dialog.selectedFiles().value(0);
    if (name.isEmpty())
        return {};
    return { true, name, vbFilterIndex(request.Filter, dialog.selectedNameFilter()) };
}

} // namespace

int QtBackend::msgBox(const QString& prompt, int style, const QString& title)
{
    // Starting with NoButton means the box holds only the buttons ButtonAnswers lists, in its
    // order.
    QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, mParent);
    const BoxAnswers set = ButtonAnswers(style);
    for (int i = 0; i < set.count; ++i) {
        QPushButton* button = box.addButton(buttonOf(set.results[i]));
        if (set.results[i] == DefaultAnswer(style))
            box.setDefaultButton(button);
    }
    // exec returns the standard button pressed; it is mapped back to the style's answer by
    // searching the same set, since buttonOf is not one-to-one.
    const auto answer = QMessageBox::StandardButton(box.exec());
    for (int i = 0; i < set.count; ++i) {
        if (buttonOf(set.results[i]) == answer)
            return set.results[i];
    }
    // Closed with Escape or the close box: the box's cancelling answer.
    return set.count > 1 ? set.results[set.count - 1] : vbOK;
}

QString QtBackend::inputBox(const QString& prompt, const QString& title, const QString& value)
{
    bool ok = false;
    QString answer = QInputDialog::getText(mParent, title, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled input box gives a null string.
    return ok ? answer : QString();
}

FileDialogResult QtBackend::showOpen(const FileDialogRequest& request)
{
    QFileDialog dialog(mParent, request.DialogTitle, startPath(request), qtFilter(request.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog, request);
}

FileDialogResult QtBackend::showSave(const FileDialogRequest& request)
{
    QFileDialog dialog(mParent, request.DialogTitle, startPath(request), qtFilter(request.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The option is the inverse of OverwritePrompt, so the dialog asks before replacing a file
    // only when the request wants it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    return chosenFile(dialog, request);
}

void QtBackend::setBusy(bool busy)
{
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false) before the
    // normal pointer returns.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Handles the events already waiting and returns at once, without waiting for more.
void QtBackend::doEvents() { QCoreApplication::processEvents(); }

bool QtBackend::openUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

} // namespace ui
