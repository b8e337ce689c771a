// The editor's pop-up menus and the commands of their own items.
#include "mainwindow/FrmPopup.h"

#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/modInterface.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/ui.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "widgets/number_box.h"

#include <QMenu>
#include <QPointer>

#include <optional>

namespace {

// The open and export prompts take this filter as a caption, a bar, then the file pattern.
const char* const BitmapFilter = "Bitmap files (*.bmp)|*.bmp";
const char* const RegionHeightTitle = "Region Height";
// Shown beneath the one rule an answer broke, when the answer was a number but out of its range.
const char* const NotChanged = "The map height will not be changed.";
// These two rules are shown together when an answer is not a number or the region tool throws.
const char* const HeightRule = "Map height should be an integer between 0 and 255.";
const char* const RandomnessRule = "Map height randomness should be an integer between 0 and 64.";

// An answer of the region boxes as a 16-bit integer: the whole answer must be a number, rounded
// half to even; nothing for any other answer.
std::optional<int16_t> regionAnswer(const QString& answer)
{
    const std::optional<double> number = wholeNumber(answer);
    if (!number)
        return std::nullopt;
    return text::toInt16(*number);
}

void showRegionRules(const char* first, const char* second)
{
    // The two messages go on two lines joined by CR LF, with only an OK button to close them.
    ui::MsgBox(QString("%1\r\n%2").arg(first, second), ui::vbOKOnly);
}

// The contour interval an answer gives: its leading number rounded, half to even, then held to
// 1..16 (no number at all gives 1).
uint8_t contourIntervalAnswer(const QString& answer)
{
    // The range 1..16 fits in a uint8_t, so the cast keeps the value.
    return uint8_t(clampedBoxNumber(answer, 1, 16));
}

} // namespace

FrmPopup& FrmPopup::instance()
{
    // A QPointer turns null once its object is deleted, for example with its parent MainWindow, so
    // the next call builds a fresh object instead of returning a dangling one.
    static QPointer<FrmPopup> popup;
    if (!popup)
        popup = new FrmPopup(MainWindow);
    return *popup;
}

FrmPopup::FrmPopup(QObject* parent)
    : QObject(parent)
{
    setObjectName("FrmPopup");
    // All five menus exist before the loop below, so none of the pointers it passes on is null.
    createMinimapMenu();
    createSectionMenu();
    createSettingsMenus();
    if (MainWindow)
        for (const QMenu* menu : { mnuPopupMinimap, mnuPopupSection, mnuRegionSettings,
                 mnuHeightSettings, mnuRegionTools })
            MainWindow->followActsWithReadOut(menu);
}

// Defined here rather than in the header, since destroying the unique_ptr<QMenu> members needs
// QMenu's full type, which the header only declares.
FrmPopup::~FrmPopup() = default;

QMenu* FrmPopup::addMenu(std::unique_ptr<QMenu>& owner, const char* name, const char* caption)
{
    // The menus have no Qt parent: owner deletes the menu, and the returned pointer stays good
    // only while owner holds it.
    owner = std::make_unique<QMenu>();
    owner->setObjectName(name);
    owner->setTitle(caption);
    return owner.get();
}

QAction* FrmPopup::addItem(
    QMenu* menu, const char* name, const char* caption, void (FrmPopup::*handler)())
{
    QAction* added = menu->addAction(caption);
    added->setObjectName(name);
    // Without a handler the caller connects the item itself. With this object as the connection's
    // context, the link goes when the object does.
    if (handler)
        connect(added, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return added;
}

QAction* FrmPopup::item(const QString& name) const
{
    // This searches the five menus' own items in order and returns the first name that matches;
    // separators carry no name. The toggle handlers use the result without a check, so their names
    // must match the ones given when the items are made.
    for (QMenu* menu :
        { mnuPopupMinimap, mnuPopupSection, mnuRegionSettings, mnuHeightSettings, mnuRegionTools })
        for (QAction* found : menu->actions())
            if (found->objectName() == name)
                return found;
    return nullptr;
}

void FrmPopup::createMinimapMenu()
{
    mnuPopupMinimap = addMenu(mMinimapMenu, "mnuPopupMinimap", "MiniPopup");
    QAction* draft
        = addItem(mnuPopupMinimap, "mnuPopupMinimapRefreshDraft", "Refresh Draft Minimap");
    QAction* final
        = addItem(mnuPopupMinimap, "mnuPopupMinimapRefreshFinal", "Refresh Final Minimap");
    mnuPopupMinimap->addSeparator();
    QAction* import = addItem(mnuPopupMinimap, "mnuPopupMinimapImportMinimap", "Import Minimap...");
    QAction* exported
        = addItem(mnuPopupMinimap, "mnuPopupMinimapExportMinimap", "Export Minimap...");
    // The default item is the one shown in bold.
    mnuPopupMinimap->setDefaultAction(draft);
    // The main window's own minimap commands do the work.
    connect(draft, &QAction::triggered, this, [] { MainWindow->mnuViewRedrawMiniMap_Click(); });
    connect(final, &QAction::triggered, this,
        [] { MainWindow->mnuSpecialCreateHighQualityMini_Click(); });
    connect(import, &QAction::triggered, this, [] { MainWindow->mnuSpecialImportMinimap_Click(); });
    connect(
        exported, &QAction::triggered, this, [] { MainWindow->mnuSpecialExportMinimap_Click(); });
}

void FrmPopup::createSectionMenu()
{
    mnuPopupSection = addMenu(mSectionMenu, "mnuPopupSection", "SectionPopup");
    QAction* paste
        = addItem(mnuPopupSection, "mnuSectionPaste", "Paste", &FrmPopup::mnuSectionPaste_Click);
    addItem(mnuPopupSection, "mnuSectionFillMap", "Fill Map", &FrmPopup::mnuSectionFillMap_Click);
    addItem(mnuPopupSection, "mnuSectionFillRegion", "Fill Selection",
        &FrmPopup::mnuSectionFillRegion_Click);
    mnuPopupSection->addSeparator();
    // Only this item runs a main-window command; the palette menu's other items are this object's
    // own handlers.
    connect(addItem(mnuPopupSection, "mnuSectionExportBMP", "Export BMP..."), &QAction::triggered,
        this, [] { MainWindow->mnuSectionsExportBMP_Click(); });
    mnuPopupSection->addSeparator();
    addItem(mnuPopupSection, "mnuSectionImportHeight", "Import Heightmap...",
        &FrmPopup::mnuSectionImportHeight_Click);
    addItem(mnuPopupSection, "mnuSectionExportHeight", "Export Heightmap...",
        &FrmPopup::mnuSectionExportHeight_Click);
    // Paste is the default item.
    mnuPopupSection->setDefaultAction(paste);
}

void FrmPopup::createSettingsMenus()
{
    mnuRegionSettings = addMenu(mRegionSettingsMenu, "mnuRegionSettings", "RegionSettings");
    QAction* textures = addItem(
        mnuRegionSettings, "mnuRegionTextures", "Textures", &FrmPopup::mnuRegionTextures_Click);
    mnuRegionSettings->addSeparator();
    QAction* heights = addItem(
        mnuRegionSettings, "mnuRegionHeight", "Height Data", &FrmPopup::mnuRegionHeight_Click);
    for (QAction* filter : { textures, heights })
        filter->setCheckable(true);
    // The check marks show the filters in effect.
    auto showFilters = [textures, heights] {
        textures->setChecked(RegionTexturesFilter != 0);
        heights->setChecked(RegionHeightFilter != 0);
    };
    // The marks are refreshed each time the menu opens and once now, so they match the filters
    // from the start.
    connect(mnuRegionSettings, &QMenu::aboutToShow, this, showFilters);
    showFilters();

    mnuHeightSettings = addMenu(mHeightSettingsMenu, "mnuHeightSettings", "HeightSettings");
    QAction* colours = addItem(mnuHeightSettings, "mnuHeightSwitchColors", "Switch Colors",
        &FrmPopup::mnuHeightSwitchColors_Click);
    colours->setCheckable(true);
    mnuHeightSettings->addSeparator();
    addItem(mnuHeightSettings, "mnuHeightSetContourInterval", "Set Contour Map Interval...",
        &FrmPopup::mnuHeightSetContourInterval_Click);
    // The check mark shows the colours in effect, also when the settings changed them.
    connect(mnuHeightSettings, &QMenu::aboutToShow, this,
        [colours] { colours->setChecked(HeightColorsSwitched); });
    colours->setChecked(HeightColorsSwitched);

    mnuRegionTools = addMenu(mRegionToolsMenu, "mnuRegionTools", "RegionTools");
    mnuRegionTools->setDefaultAction(addItem(mnuRegionTools, "mnuRegionSetHeight", "Set Height...",
        &FrmPopup::mnuRegionSetHeight_Click));
}

// An empty name means no section is chosen in the palette. No current map also does nothing.
void FrmPopup::mnuSectionPaste_Click()
{
    if (SelectedSection->Name.empty())
        return;
    if (classTAMap* map = commandDocument())
        map->OverlayPut();
}

void FrmPopup::mnuSectionFillMap_Click()
{
    classTAMap* map = commandDocument();
    if (!map)
        return;
    // ConfirmFillMap is given whether a section is chosen and the text for when none is. The map
    // is filled only when it returns true.
    if (ConfirmFillMap(!SelectedSection->Name.empty(),
            QStringLiteral("There is no section chosen to fill the map with.  Choose a section "
                           "in the section palette first.")))
        map->FillMap();
}

void FrmPopup::mnuSectionFillRegion_Click()
{
    // Unlike paste and fill map, this does not check for a chosen section.
    if (classTAMap* map = commandDocument())
        map->FillOverlay();
}

void FrmPopup::mnuSectionImportHeight_Click()
{
    if (SelectedSection->Name.empty())
        return;
    // An empty name means the prompt was cancelled.
    const QString file = ui::AskOpenName(BitmapFilter);
    if (file.isEmpty())
        return;
    // The palette's choice may change while the file is read; keep this one alive.
    std::shared_ptr<classSection> section = SelectedSection;
    // The busy pointer is held until the method returns, so it lasts through the import.
    ui::BusyPointer busy;
    section->ImportHeight(file);
}

void FrmPopup::mnuSectionExportHeight_Click()
{
    if (SelectedSection->Name.empty())
        return;
    // The export prompt takes the filter, the kind of export and its title.
    const QString file = ui::AskExportName(BitmapFilter, ui::HeightmapExport, "Export Heightmap");
    if (file.isEmpty())
        return;
    // The same copy as in the import keeps this section alive through the export.
    std::shared_ptr<classSection> section = SelectedSection;
    ui::BusyPointer busy;
    section->ExportHeight(file);
}

void FrmPopup::mnuRegionTextures_Click()
{
    // Any non-zero value reads as on, so a filter of 1 turns off to 0, and on again to -1.
    RegionTexturesFilter = RegionTexturesFilter ? 0 : -1;
    item("mnuRegionTextures")->setChecked(RegionTexturesFilter != 0);
}

void FrmPopup::mnuRegionHeight_Click()
{
    RegionHeightFilter = RegionHeightFilter ? 0 : -1;
    item("mnuRegionHeight")->setChecked(RegionHeightFilter != 0);
}

void FrmPopup::mnuHeightSwitchColors_Click()
{
    // The check mark follows the flag here as well as when the menu opens.
    HeightColorsSwitched = !HeightColorsSwitched;
    item("mnuHeightSwitchColors")->setChecked(HeightColorsSwitched);
}

void FrmPopup::mnuHeightSetContourInterval_Click()
{
    // The box starts with the current interval. Whatever comes back is stored, and an answer with
    // no leading number gives 1.
    const QString answer = ui::InputBox("Enter the contour map interval (1-16):", "Contour Map",
        QString::number(ContourInterval.value()));
    ContourInterval = contourIntervalAnswer(answer);
}

void FrmPopup::mnuRegionSetHeight_Click()
{
    // Both prompts start at 0.
    const QString first
        = ui::InputBox("Enter the height value to set the region.", RegionHeightTitle, "0");
    // Cancel stops here, without a word.
    if (first.isNull())
        return;
    // Both answers are read as numbers before either range is checked. So height 300 with
    // randomness "abc" reports both rules, while height 300 with randomness 10 reports the height
    // rule and that nothing changed.
    const std::optional<int16_t> height = regionAnswer(first);
    if (!height)
        return showRegionRules(HeightRule, RandomnessRule);
    const QString second
        = ui::InputBox("Enter the randomness value of the region.", RegionHeightTitle, "0");
    if (second.isNull())
        return;
    const std::optional<int16_t> randomness = regionAnswer(second);
    if (!randomness)
        return showRegionRules(HeightRule, RandomnessRule);
    // The ranges are checked before the casts to uint8_t, so each cast keeps its value: 255 and 64
    // pass, 256 and 65 do not.
    if (*height < 0 || *height > 255)
        return showRegionRules(HeightRule, NotChanged);
    if (*randomness < 0 || *randomness > 64)
        return showRegionRules(RandomnessRule, NotChanged);
    // The map is looked up only after both answers pass; with no map the command ends silently.
    classTAMap* map = commandDocument();
    if (!map)
        return;
    try {
        map->ToolsRegionHeight(uint8_t(*height), uint8_t(*randomness));
    } catch (const std::exception&) {
        // Any std::exception from the tool is answered with both rules, and the map is left as the
        // tool left it.
        showRegionRules(HeightRule, RandomnessRule);
    }
}
