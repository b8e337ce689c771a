// The Map Settings dialog: the current map's mission settings and its sea level.
#include "dialogs/FrmMapSettings.h"

#include "archive_index/index_globals.h"
#include "dialogs/dialog_frame.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "platform/text.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// A number box of the dialog: the setting it shows (-1 for the sea level), its controls, its
// caption and the top of its range (the bottom is 0).
struct NumberEntry
{
    // Index of the setting's slot in OTAValues, or SeaLevelEntry.
    int entry;
    const char* box;
    const char* caption;
    int32_t max;
};

// No slot has index -1; it marks the sea level, which is kept in SeaLevel and not in OTAValues.
constexpr int SeaLevelEntry = -1;

// The order sets the index: Scroll[i] shows SettingsBoxes[i], so Scroll_4 is the sea level.
// Entries 0 to 3 fill the left column and 4 to 7 the right one.
constexpr std::array<NumberEntry, 8> SettingsBoxes { {
    { ota::MinWindSpeed, "TxtMinWindSpeed", "Min wind speed", 20000 },
    { ota::MaxWindSpeed, "TxtMaxWindSpeed", "Max wind speed", 20000 },
    { ota::TidalStrength, "TxtTidalStrength", "Tidal strength", 20000 },
    { ota::SolarStrength, "TxtSolarStrength", "Solar strength", 20000 },
    { SeaLevelEntry, "TxtSeaLevel", "Sea level", 255 },
    { ota::Gravity, "TxtGravity", "Gravity", 1000 },
    { ota::SurfaceMetal, "TxtSurfaceMetal", "Surface metal", 255 },
    { ota::MohoMetal, "TxtMohoMetal", "Moho metal", 255 },
} };

// The game's own maps hold meteor radii up to 10000, densities such as .4 and intervals of 1000.
constexpr std::array<NumberEntry, 4> MeteorBoxes { {
    { ota::MeteorRadius, "TxtMeteorRadius", "Radius", 20000 },
    { ota::MeteorDensity, "TxtMeteorDensity", "Density", 20000 },
    { ota::MeteorDuration, "TxtMeteorDuration", "Duration", 20000 },
    { ota::MeteorInterval, "TxtMeteorInterval", "Interval", 20000 },
} };

// Choices only: the combo boxes are editable with NoInsert, so a typed text is saved as typed and
// never joins the list.
const QStringList MemoryItems { "16 mb", "32 mb", "48 mb", "64 mb", "128 mb" };
const QStringList PlanetItems { "Archipelago", "Crystal", "Darkside", "Desert", "Ice",
    "Green Planet", "Lava", "Lunar", "Lush", "Metal", "Red Planet", "Slate", "Urban",
    "Wet Desert" };
const QStringList MeteorWeaponItems { "EARTHQUAKE", "HAILSTORM", "METEOR" };

QComboBox* list(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // A value read from the map that is in no list still shows, through setEditText, and is saved
    // back unchanged.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLineEdit* line(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// A text as a settings line can hold it: a pasted line break would end the line in the
// settings file, so the lines of a pasted text are joined by blanks.
std::string singleLine(const QString& text)
{
    // Static, so the pattern is compiled once. With "+" and SkipEmptyParts, "a\r\n\r\nb" becomes
    // "a b", and a text made only of breaks becomes empty.
    static const QRegularExpression breaks("[\\r\\n]+");
    const QStringList lines = text.split(breaks, Qt::SkipEmptyParts);
    return text::toCp1252(lines.join(' '));
}

QString shown(const std::string& value) { return text::fromCp1252(value); }

bool isBlank(const std::string& value)
{
    // Empty, or only spaces and tabs.
    return value.find_first_not_of(" \t") == std::string::npos;
}

// A tick as the settings file keeps it: "1" ticked, "0" not. A blank setting left unticked
// stays blank: the map never had a value there, and off is what blank means too.
std::string tickValue(const QCheckBox* box, const std::string& before)
{
    // Traced: blank before and unticked gives the blank back; "0" before and unticked gives "0";
    // blank before and ticked gives "1"; "1" before and unticked gives "0".
    if (!box->isChecked() && isBlank(before))
        return before;
    return std::string(1, box->isChecked() ? '1' : '0');
}

// A number box's setting: one the user left alone, or brought back to what it showed, keeps its
// text as read (a fraction, a value beyond the box's range, "0.000000" and a blank all stay).
void storeNumber(std::string& entry, const NumberBox* box)
{
    // Only a changed box writes, and its text is joined into one line first.
    if (box->changedSinceLoad())
        entry = singleLine(box->text());
}

QWidget* panel(QWidget* parent, const char* name)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    // The panels share one place; the largest one sizes the dialog, so switching keeps it.
    QSizePolicy policy = frame->sizePolicy();
    // A hidden panel keeps its space in the shared grid cell.
    policy.setRetainSizeWhenHidden(true);
    frame->setSizePolicy(policy);
    return frame;
}

} // namespace

FrmMapSettings::FrmMapSettings(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmMapSettings");
    setWindowTitle("Map Settings");
    auto* layout = new QVBoxLayout(this);
    TabSettings = new TabStrip(this);
    TabSettings->setObjectName("TabSettings");
    TabSettings->Add("map", "Map");
    TabSettings->Add("settings", "Settings");
    TabSettings->Add("special", "Special");
    layout->addWidget(TabSettings);
    auto* panels = new QGridLayout;
    FrameMap = createMapFrame();
    FrameSettings = createSettingsFrame();
    FrameSpecial = createSpecialFrame();
    for (QWidget* frame : { FrameMap, FrameSettings, FrameSpecial })
        panels->addWidget(frame, 0, 0, Qt::AlignTop);
    layout->addLayout(panels);
    // Only the Map panel shows at first.
    FrameSettings->hide();
    FrameSpecial->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Size", this));
    LblSize = new QLabel(this);
    LblSize->setObjectName("LblSize");
    bottom->addWidget(LblSize);
    CmdOK = dialog_frame::button(this, "CmdOK", "&OK", true);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "&Cancel", false);
    bottom->addLayout(dialog_frame::buttonRow({ CmdOK, CmdCancel }), 1);
    layout->addLayout(bottom);
    dialog_frame::fixSize(this);

    connect(TabSettings, &TabStrip::Click, this, [this] { TabSettings_Click(); });
    // QCheckBox::clicked fires on user clicks, not on setChecked, so ShowSettings calls these
    // handlers itself after loading the ticks.
    connect(chkImpassibleWater, &QCheckBox::clicked, this, [this] { chkImpassibleWater_Click(); });
    connect(chkWaterDoesDamage, &QCheckBox::clicked, this, [this] { chkWaterDoesDamage_Click(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

QWidget* FrmMapSettings::createMapFrame()
{
    QWidget* frame = panel(this, "FrameMap");
    auto* grid = new QGridLayout(frame);
    TxtMissionName = line(frame, "TxtMissionName");
    TxtMissionDescription = line(frame, "TxtMissionDescription");
    LstMemory = list(frame, "LstMemory");
    LstAIProfile = list(frame, "LstAIProfile");
    LstPlanet = list(frame, "LstPlanet");
    TxtPlayers = line(frame, "TxtPlayers");
    const std::pair<const char*, QWidget*> rows[] = { { "Mission name", TxtMissionName },
        { "Mission description", TxtMissionDescription }, { "Memory", LstMemory },
        { "AI profile", LstAIProfile }, { "Planet", LstPlanet }, { "Players", TxtPlayers } };
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(new QLabel(caption, frame), row, 0);
        grid->addWidget(control, row++, 1);
    }
    TxtMissionDescription->setMinimumWidth(280);
    return frame;
}

QWidget* FrmMapSettings::createSettingsFrame()
{
    QWidget* frame = panel(this, "FrameSettings");
    auto* grid = new QGridLayout(frame);
    for (size_t i = 0; i < SettingsBoxes.size(); ++i) {
        const NumberEntry& e = SettingsBoxes[i];
        Scroll[i] = new NumberBox(e.box, QString("Scroll_%1").arg(i), 0, e.max, frame);
        Scroll[i]->setDigitsOnly();
        // Two columns of four.
        const int row = int(i % 4);
        const int col = int(i / 4) * 2;
        grid->addWidget(new QLabel(e.caption, frame), row, col);
        grid->addWidget(Scroll[i], row, col + 1);
    }
    return frame;
}

QWidget* FrmMapSettings::createSpecialFrame()
{
    QWidget* frame = panel(this, "FrameSpecial");
    auto* layout = new QVBoxLayout(frame);
    auto* weapons = new QGroupBox("Map weapons", frame);
    auto* grid = new QGridLayout(weapons);
    LstMeteorWeapon = list(weapons, "LstMeteorWeapon");
    grid->addWidget(new QLabel("Weapon", weapons), 0, 0);
    grid->addWidget(LstMeteorWeapon, 0, 1);
    for (size_t i = 0; i < MeteorBoxes.size(); ++i) {
        const NumberEntry& e = MeteorBoxes[i];
        ScrollMeteor[i]
            = new NumberBox(e.box, QString("ScrollMeteor_%1").arg(i), 0, e.max, weapons);
        ScrollMeteor[i]->setDigitsOnly();
        ScrollMeteor[i]->showFractions();
        // Meteor rows start at row 1, below the weapon row.
        grid->addWidget(new QLabel(e.caption, weapons), int(i) + 1, 0);
        grid->addWidget(ScrollMeteor[i], int(i) + 1, 1);
    }
    layout->addWidget(weapons);
    chkImpassibleWater = new QCheckBox("&Impassible water", frame);
    chkImpassibleWater->setObjectName("chkImpassibleWater");
    layout->addWidget(chkImpassibleWater);
    auto* water = new QHBoxLayout;
    chkWaterDoesDamage = new QCheckBox("&Water does damage", frame);
    chkWaterDoesDamage->setObjectName("chkWaterDoesDamage");
    WaterDamage = new NumberBox("TxtWaterDamage", "ScrollWaterDamage", 0, 100, frame);
    WaterDamage->setReadOnlySuffix("%");
    WaterDamage->setMaximumWidth(80);
    TxtWaterDamage = WaterDamage->box();
    ScrollWaterDamage = WaterDamage->upDown();
    for (QWidget* part :
        { static_cast<QWidget*>(TxtWaterDamage), static_cast<QWidget*>(ScrollWaterDamage) }) {
        QSizePolicy keep = part->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        part->setSizePolicy(keep);
        part->hide();
    }
    water->addWidget(chkWaterDoesDamage);
    water->addWidget(WaterDamage);
    water->addStretch(1);
    layout->addLayout(water);
    layout->addStretch(1);
    return frame;
}

bool FrmMapSettings::Show(QWidget* parent)
{
    FrmMapSettings dialog(parent);
    if (!dialog.Initialize())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

bool FrmMapSettings::Initialize()
{
    LstMemory->addItems(MemoryItems);
    // Starts at 1: slot 0 of AIProfiles is not offered.
    for (size_t i = 1; i < AIProfiles.size(); ++i)
        LstAIProfile->addItem(shown(AIProfiles[i]));
    LstPlanet->addItems(PlanetItems);
    LstMeteorWeapon->addItems(MeteorWeaponItems);
    // The lists are filled first: adding items to an empty combo box selects the first one and
    // would replace any edit text set before.
    return ShowSettings();
}

bool FrmMapSettings::ShowSettings()
{
    classTAMap* map = currentDocument();
    if (!map)
        return false;
    map->OTAGetSettings(OTAValues);
    // However many settings the map hands back, every slot indexed below exists.
    OTAValues.resize(OTAValueSlots);
    SeaLevel = map->GetSealevel();
    TxtMissionName->setText(shown(OTAValues[ota::MissionName]));
    TxtMissionDescription->setText(shown(OTAValues[ota::MissionDescription]));
    LstMemory->setEditText(shown(OTAValues[ota::Memory]));
    LstAIProfile->setEditText(shown(OTAValues[ota::AIProfile]));
    LstPlanet->setEditText(shown(OTAValues[ota::Planet]));
    TxtPlayers->setText(shown(OTAValues[ota::NumPlayers]));
    LblSize->setText(shown(OTAValues[ota::Size]));
    for (size_t i = 0; i < SettingsBoxes.size(); ++i) {
        const int entry = SettingsBoxes[i].entry;
        Scroll[i]->load(
            entry == SeaLevelEntry ? QString::number(SeaLevel) : shown(OTAValues[size_t(entry)]));
    }
    LstMeteorWeapon->setEditText(shown(OTAValues[ota::MeteorWeapon]));
    for (size_t i = 0; i < MeteorBoxes.size(); ++i)
        ScrollMeteor[i]->load(shown(OTAValues[size_t(MeteorBoxes[i].entry)]));
    // The up-down holds 0..100; a setting outside shows the nearest end.
    WaterDamage->load(shown(OTAValues[ota::WaterDamage]));
    // Only an exact "1" ticks the box; "0", a blank or any other text leaves it unticked.
    chkImpassibleWater->setChecked(OTAValues[ota::LavaWorld] == "1");
    // Brings the working copy in line with the tick: a value other than "1" that is not blank
    // becomes "0", and a blank stays blank.
    chkImpassibleWater_Click();
    chkWaterDoesDamage->setChecked(OTAValues[ota::WaterDoesDamage] == "1");
    // Also shows or hides the water-damage box for the loaded tick.
    chkWaterDoesDamage_Click();
    return true;
}

void FrmMapSettings::clampNumberBoxes()
{
    for (NumberBox* box : Scroll)
        box->clamp();
    for (NumberBox* box : ScrollMeteor)
        box->clamp();
}

void FrmMapSettings::SaveSettings()
{
    classTAMap* map = currentDocument();
    if (!map)
        return;
    // Typed and confirmed with Enter, a number never met the clamp of a focus change.
    clampNumberBoxes();
    // Keeps every slot written below in range.
    OTAValues.resize(OTAValueSlots);
    OTAValues[ota::MissionName] = singleLine(TxtMissionName->text());
    OTAValues[ota::MissionDescription] = singleLine(TxtMissionDescription->text());
    OTAValues[ota::Memory] = singleLine(LstMemory->currentText());
    OTAValues[ota::AIProfile] = singleLine(LstAIProfile->currentText());
    OTAValues[ota::Planet] = singleLine(LstPlanet->currentText());
    OTAValues[ota::NumPlayers] = singleLine(TxtPlayers->text());
    // LblSize cannot be edited, so the Size setting goes back as it was read, joined into one
    // line.
    OTAValues[ota::Size] = singleLine(LblSize->text());
    for (size_t i = 0; i < SettingsBoxes.size(); ++i) {
        const int entry = SettingsBoxes[i].entry;
        if (entry == SeaLevelEntry)
            SeaLevel = Scroll[i]->value();
        else
            storeNumber(OTAValues[size_t(entry)], Scroll[i]);
    }
    OTAValues[ota::MeteorWeapon] = singleLine(LstMeteorWeapon->currentText());
    for (size_t i = 0; i < MeteorBoxes.size(); ++i)
        storeNumber(OTAValues[size_t(MeteorBoxes[i].entry)], ScrollMeteor[i]);
    // Written only when changed, and as a whole number: a stored "150" shows as 100 but is kept as
    // "150" if the box is left alone.
    if (WaterDamage->changedSinceLoad())
        OTAValues[ota::WaterDamage] = std::to_string(WaterDamage->value());
    // Computed again from the current ticks and the values they already produced.
    OTAValues[ota::LavaWorld] = tickValue(chkImpassibleWater, OTAValues[ota::LavaWorld]);
    OTAValues[ota::WaterDoesDamage]
        = tickValue(chkWaterDoesDamage, OTAValues[ota::WaterDoesDamage]);
    map->OTASetSettings(OTAValues);
    map->SetSealevel(SeaLevel);
}

void FrmMapSettings::UpdateInterface()
{
    const bool shown = chkWaterDoesDamage->isChecked();
    TxtWaterDamage->setVisible(shown);
    ScrollWaterDamage->setVisible(shown);
}

void FrmMapSettings::TabSettings_Click()
{
    const QString key = TabSettings->selectedKey();
    // The keys are those passed to Add in the constructor.
    FrameMap->setVisible(key == "map");
    FrameSettings->setVisible(key == "settings");
    FrameSpecial->setVisible(key == "special");
}

void FrmMapSettings::chkImpassibleWater_Click()
{
    OTAValues[ota::LavaWorld] = tickValue(chkImpassibleWater, OTAValues[ota::LavaWorld]);
}

void FrmMapSettings::chkWaterDoesDamage_Click()
{
    OTAValues[ota::WaterDoesDamage]
        = tickValue(chkWaterDoesDamage, OTAValues[ota::WaterDoesDamage]);
    // Shows or hides the water-damage box to match the new tick.
    UpdateInterface();
}

void FrmMapSettings::CmdOK_Click()
{
    // With no current map SaveSettings writes nothing, yet the dialog is still accepted.
    SaveSettings();
    accept();
}

void FrmMapSettings::CmdCancel_Click() { reject(); }
