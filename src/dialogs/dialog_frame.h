// What the small modal dialogs share: their window frame and their row of buttons.
#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace dialog_frame {

// A fixed dialog border with a title and a close box, no minimise or maximise button.
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// A push button named name; the default button answers Enter, the others never do.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, bool isDefault);
// The buttons side by side at the right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
// The dialog's size follows its contents and cannot be changed by the user.
void fixSize(QWidget* dialog);

} // namespace dialog_frame
