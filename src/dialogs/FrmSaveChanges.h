// The save-changes prompt: which of the maps about to be closed should be saved first.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QListWidget;
class classTAMap;
class QPushButton;

// Asked before maps are closed or the program ends. The answer goes to the caller's flag (the
// main window's Flag): -1 go on, 2 stop. The prompt is modal, so the maps it lists cannot change
// while it is up.
class FrmSaveChanges : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSaveChanges(QWidget* parent = nullptr);

    // The slot of the one map to ask about, or -1 for every loaded map.
    int32_t MapIndex = -1;

    // The whole round trip, owned by owner: Flag = 0, the list, the modal question, the answer
    // in Flag, which is also returned. Yes saves each chosen map through Save with it current;
    // a save that fails (false) stops. A list left empty answers -1 without showing anything.
    static int16_t Ask(
        QWidget* owner, int32_t MapIndex, int16_t& Flag, const std::function<bool()>& Save);

    // Fills the list from the open maps; false when it stays empty.
    bool Form_Load();
    // The text a map is listed with: its path and ".ufo", or Untitled and its slot from 1; a map
    // of an archive that holds other maps is named too, as on its tab.
    static QString EntryText(int32_t Index, const classTAMap& map);

    void CmdYes_Click();
    void CmdNo_Click();
    void CmdCancel_Click();

    QListWidget* LstFiles;
    QPushButton* CmdYes;
    QPushButton* CmdNo;
    QPushButton* CmdCancel;

    // Closing the prompt any other way than its buttons (close box, Escape) cancels: nothing
    // is saved or closed.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(int16_t value);
    // Sets the flag to stop when nothing answered yet.
    void answerStopIfOpen();

    int16_t* mFlag = nullptr;
    std::function<bool()> mSave;
};
