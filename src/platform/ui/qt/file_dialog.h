// The editor's open and save dialogs: opened at a size that shows each file's name, size, type
// and date whole, and at the size the user last gave them, this run and the next.
#pragma once

#include <QSize>

class QFileDialog;

namespace ui {

// Shows the dialog modally at its kept size, with its columns fitted to what they list, and
// keeps the size it was left at; true when a file was chosen.
bool execFileDialog(QFileDialog& dialog);
// The size a file dialog opens at when the user has given it none.
QSize defaultFileDialogSize(const QFileDialog& dialog);

} // namespace ui
