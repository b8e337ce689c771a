// The save-changes prompt asked before maps are closed or the program ends.
#include "dialogs/FrmSaveChanges.h"

#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/map_names.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

FrmSaveChanges::FrmSaveChanges(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName("FrmSaveChanges");
    setWindowTitle("Quorvane");
    setModal(true);
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel("Save changes to the following maps?", this);
    label->setObjectName("Label1");
    layout->addWidget(label, 0, 0);
    LstFiles = new QListWidget(this);
    LstFiles->setObjectName("LstFiles");
    // Each click toggles an entry without Ctrl; Form_Load starts every entry selected.
    LstFiles->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(LstFiles, 1, 0, 4, 1);
    auto button = [this, layout](const char* name, const char* caption, int row) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        layout->addWidget(b, row, 1);
        return b;
    };
    CmdYes = button("CmdYes", "&Yes", 1);
    CmdNo = button("CmdNo", "&No", 2);
    CmdCancel = button("CmdCancel", "&Cancel", 3);
    layout->setRowStretch(4, 1);
    connect(CmdYes, &QPushButton::clicked, this, [this] { CmdYes_Click(); });
    connect(CmdNo, &QPushButton::clicked, this, [this] { CmdNo_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    resize(420, 200);
}

QString FrmSaveChanges::EntryText(int32_t Index, const classTAMap& map)
{
    return shownMapName(Index, map, true);
}

// With MapIndex -1, every slot holding a loaded map is listed. Otherwise only that one slot is
// listed, if it is in range and not empty, whether or not its map is loaded. Each entry keeps its
// slot under Qt::UserRole for CmdYes_Click.
bool FrmSaveChanges::Form_Load()
{
    LstFiles->clear();
    auto add = [this](int32_t index) {
        const classTAMap& map = *Maps[size_t(index)];
        auto* entry = new QListWidgetItem(EntryText(index, map));
        entry->setData(Qt::UserRole, index);
        LstFiles->addItem(entry);
        entry->setSelected(true);
    };
    if (MapIndex == -1) {
        for (size_t i = 0; i < Maps.size(); ++i) {
            if (Maps[i] && Maps[i]->MapLoaded)
                add(int32_t(i));
        }
    } else if (MapIndex >= 0 && size_t(MapIndex) < Maps.size() && Maps[size_t(MapIndex)]) {
        add(MapIndex);
    }
    return LstFiles->count() > 0;
}

int16_t FrmSaveChanges::Ask(
    QWidget* owner, int32_t MapIndex, int16_t& Flag, const std::function<bool()>& Save)
{
    // Cleared first, so answerStopIfOpen can tell that no answer came yet.
    Flag = 0;
    FrmSaveChanges prompt(owner);
    prompt.mFlag = &Flag;
    prompt.mSave = Save;
    prompt.MapIndex = MapIndex;
    // Nothing to ask about counts as go on, and the prompt is never shown.
    if (!prompt.Form_Load()) {
        Flag = -1;
        return Flag;
    }
    prompt.exec();
    // Every way out answers; this only guards against a prompt ended from outside.
    prompt.answerStopIfOpen();
    return Flag;
}

void FrmSaveChanges::answer(int16_t value)
{
    if (mFlag)
        *mFlag = value;
    // The result passed to done is not read by Ask; only the flag carries the answer.
    done(value == -1 ? Accepted : Rejected);
}

void FrmSaveChanges::answerStopIfOpen()
{
    if (mFlag && *mFlag == 0)
        *mFlag = 2;
}

void FrmSaveChanges::CmdYes_Click()
{
    // Disabled so that no second click can start another pass while the saves run.
    setEnabled(false);
    for (int row = 0; row < LstFiles->count(); ++row) {
        QListWidgetItem* entry = LstFiles->item(row);
        if (!entry->isSelected())
            continue;
        // The chosen map is made current before mSave runs, because the callback takes no
        // argument.
        CurrentMap = entry->data(Qt::UserRole).toInt();
        // A map that was not saved (a failed save, a Save As cancelled) stays open.
        if (!mSave || !mSave()) {
            answer(2);
            return;
        }
    }
    answer(-1);
}

// No saves; the maps may close as they are.
void FrmSaveChanges::CmdNo_Click() { answer(-1); }

void FrmSaveChanges::CmdCancel_Click() { answer(2); }

void FrmSaveChanges::closeEvent(QCloseEvent* event)
{
    // Runs before the base handler, so a close box used while no answer is set means stop.
    answerStopIfOpen();
    QDialog::closeEvent(event);
}

void FrmSaveChanges::reject()
{
    // Escape and the close box reach here; after answer(-1) or answer(2) the flag is already set,
    // and it is left as it is.
    answerStopIfOpen();
    QDialog::reject();
}
