// The Load Features dialog: the feature worlds of one more archive, ticked to be added to the
// feature library.
#pragma once

#include "dialogs/archive_dialog.h"

#include <cstdint>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

// Modeless and one of a run, owned by the main window while loaded. The archive is open only
// while its worlds are listed; OK indexes it ahead of the game's archives, reads the features
// of the ticked worlds into the library and rebuilds the feature tabs.
class FrmLoadFeatures : public ArchiveDialog
{
    Q_OBJECT

public:
    static FrmLoadFeatures& instance();

    // Features > Load Features...: asks for an archive, starting in the game's folder, and
    // shows the dialog for the one chosen, owned by owner.
    static void ChooseArchive(QWidget* owner);

    // Loads the dialog for HPIFilename and shows it owned by owner, unless loading ended it (no
    // file, an archive that cannot be opened or one without features). A dialog still open for
    // another archive is closed first. Refused while a long operation runs.
    void Show(QWidget* owner);

    // Loads the ticked worlds and closes the dialog; does nothing while a long operation runs.
    void CmdOK_Click();
    void CmdSelectAll_Click();

    QLabel* Label1;
    using ArchiveDialog::LstHPI;
    QPushButton* CmdOK;
    QPushButton* CmdSelectAll;
    QPushButton* CmdCancel;

private:
    explicit FrmLoadFeatures(QWidget* parent = nullptr);
    // False when the dialog closed while loading.
    bool Form_Load();
    // Lists the member's feature world, each world once ignoring case.
    void addMember(const std::string& member) override;
    void loadFeatures(const std::string& archive);
};
