// Drives a modal dialog from a test: the dialog is acted on once it is up, and the test goes on
// when it has closed.
#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs open, which shows a dialog of type T modally; act gets the dialog once it is up and
// closes it (one still open afterwards is cancelled). True when a dialog of that type came up.
template <typename T>
bool whileModal(const std::function<void()>& open, const std::function<void(T&)>& act)
{
    bool seen = false;
    // The answer dies with this call, so one never shown cannot run later.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    open();
    return seen;
}

// Types a text into a box and leaves it, as a user moving to the next control does.
inline void typeAndLeave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
}
