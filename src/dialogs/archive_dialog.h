// A modeless dialog that lists one archive's members: the archive it holds open while it shows,
// the window that owns it meanwhile (the one its caller names), and closing refused while a
// read from it runs.
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>

class QCloseEvent;
class QListWidget;

class ArchiveDialog : public QDialog
{
public:
    ~ArchiveDialog() override;

    // The archive to list; set by the caller before Show.
    std::string HPIFilename;
    // The open archive while the dialog is loaded, 0 otherwise.
    int32_t HPIHandle = 0;

    bool isLoaded() const { return mLoaded; }

    // Walks the archive's members in the archive's order, events running after each, and hands
    // each to addMember; stops once the dialog unloads or turns to another archive meanwhile.
    void FillList();
    void CmdCancel_Click();

protected:
    ArchiveDialog(QWidget* parent, Qt::WindowFlags flags);

    // The message for an archive that cannot be opened.
    static QString openError(const QString& path);

    // False while a long operation runs; otherwise unloads the dialog if still loaded and
    // keeps owner as the window that owns the next loading.
    bool beginShow(QWidget* owner);
    // Marks the dialog loaded, owned by the owner of beginShow until Form_Unload, with an empty
    // list; false, and unloaded again, when there is no archive to list.
    bool startLoading();
    // Opens HPIFilename; false, after the error under title and unloaded, when it cannot.
    bool openArchive(const QString& title);
    // Lists the member if the dialog shows it.
    virtual void addMember(const std::string& member) = 0;
    // Closes the archive, hides the dialog and gives it back to the owner it had before.
    void Form_Unload();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    QListWidget* LstHPI = nullptr;
    bool mLoaded = false;

private:
    Qt::WindowFlags mFlags;
    QPointer<QWidget> mOwner;
    QWidget* OldOwner = nullptr;
};
