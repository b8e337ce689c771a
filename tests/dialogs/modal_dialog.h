// Drives a modal dialog from a test: the dialog is acted on once it is up, and the test goes on
// when it has closed. Whatever the acting does, a failed check included, the dialog is closed
// after it, so a failure stays in its own test instead of leaving a dialog waiting for ever.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Closes a window the way its close box would; a dialog is rejected.
inline void closeModal(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

// Answers the next modal window of type T, once it is up, while this object lives. act gets
// it; when act leaves it open (a check failed, say) it is closed. A modal window of another
// type that comes up first fails the test and is closed too, so nothing ever waits for an
// answer that does not come. The window a test is already acting in is not a new one.
class ModalAnswer
{
public:
    ModalAnswer() = default;
    template <typename T> explicit ModalAnswer(std::function<void(T&)> act) { expect<T>(act); }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // Replaces the answer being waited for.
    template <typename T> void expect(std::function<void(T&)> act)
    {
        mAnswered = false;
        mAlreadyUp = QApplication::activeModalWidget();
        mTimer = std::make_unique<QTimer>();
        // Looked for at every turn of the event loop: inside the dialog's own loop once it is up.
        mTimer->setInterval(0);
        QObject::connect(mTimer.get(), &QTimer::timeout, [this, act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == mAlreadyUp)
                return;
            mTimer->stop();
            auto* window = qobject_cast<T*>(modal);
            if (!window) {
                ADD_FAILURE() << "another window came up: " << modal->objectName().toStdString();
                closeModal(*modal);
                return;
            }
            mAnswered = true;
            act(*window);
            if (window->isVisible())
                closeModal(*window);
        });
        mTimer->start();
    }
    bool answered() const { return mAnswered; }

private:
    std::unique_ptr<QTimer> mTimer;
    QPointer<QWidget> mAlreadyUp;
    bool mAnswered = false;
};

// Runs open, which shows a dialog of type T modally; act gets the dialog once it is up and
// closes it (one still open afterwards is cancelled). True when a dialog of that type came up.
template <typename T>
bool whileModal(const std::function<void()>& open, const std::function<void(T&)>& act)
{
    ModalAnswer answer(act);
    open();
    return answer.answered();
}

// Types a text into a box and leaves it, as a user moving to the next control does.
inline void typeAndLeave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
}
