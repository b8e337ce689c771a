// A modeless dialog that lists one archive's members: the archive it holds open while it shows,
// the main window that owns it meanwhile, and closing refused while a read from it runs.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCloseEvent;

class ArchiveDialog : public QDialog
{
public:
    // The archive to list; set by the caller before Show.
    std::string HPIFilename;
    // The open archive while the dialog is loaded, 0 otherwise.
    int32_t HPIHandle = 0;

    bool isLoaded() const { return mLoaded; }

protected:
    ArchiveDialog(QWidget* parent, Qt::WindowFlags flags);

    // Marks the dialog loaded and lets the main window own it until Form_Unload.
    void startLoading();
    // Closes the archive, hides the dialog and gives it back to the owner it had before.
    void Form_Unload();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    bool mLoaded = false;

private:
    Qt::WindowFlags mFlags;
    QWidget* OldOwner = nullptr;
};
