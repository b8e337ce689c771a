// The archive map picker: lists the maps inside a game archive and opens the one picked.
#pragma once

#include "dialogs/archive_dialog.h"

#include <cstdint>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

// The one picker of the run. While loaded it is owned by the main window and holds its archive
// open, since the chosen map is read from it; closing it, whichever way, closes the archive.
class FrmHPIView : public ArchiveDialog
{
    Q_OBJECT

public:
    static FrmHPIView& instance();

    // Loads the picker for HPIFilename and shows it modeless, owned by owner meanwhile, unless
    // loading ended it (an archive that cannot be opened, one without maps, or one whose only
    // map opened at once). A picker still open for another archive is closed first: the newer
    // choice wins. Refused while a long operation runs.
    void Show(QWidget* owner);

    // Opens the selected map and closes the picker; also Enter and a double-click on the list.
    void CmdOK_Click();

private:
    explicit FrmHPIView(QWidget* parent = nullptr);
    // False when the picker closed while loading.
    bool Form_Load();
    // Lists the map members.
    void addMember(const std::string& member) override;

    QLabel* Label1;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
