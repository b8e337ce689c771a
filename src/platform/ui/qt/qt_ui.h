// The Qt backend of the seams to the user: real message boxes, file dialogs and pointer.
#pragma once

#include "platform/ui/ui.h"

class QWidget;

namespace ui {

class QtBackend : public Backend
{
public:
    // Boxes and dialogs are owned by parent (the main window once it exists).
    void setParentWindow(QWidget* parent) { mParent = parent; }

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& value) override;
    FileDialogResult showOpen(const FileDialogRequest& request) override;
    FileDialogResult showSave(const FileDialogRequest& request) override;
    void setBusy(bool busy) override;
    void doEvents() override;
    bool openUrl(const QString& url) override;

private:
    QWidget* mParent = nullptr;
};

} // namespace ui
