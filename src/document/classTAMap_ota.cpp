// The map document's settings: reading and writing its settings file, defaults, and the copies
// the settings dialog edits.
#include "document/classTAMap.h"

#include "document/ota_file.h"
#include "platform/atomic_file.h"
#include "platform/format_error.h"
#include "platform/paths.h"
#include "platform/ui/ui.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The settings file at path, or the file of that name in any letter case beside it, since maps
// come from systems whose file names ignore case.
std::optional<std::string> existingFile(const std::string& path)
{
    if (QFileInfo::exists(QString::fromStdString(path)))
        return path;
    return paths::findSiblingIgnoringCase(path, paths::nativeFileName(path));
}

} // namespace

std::string classTAMap::sizeText() const
{
    return std::to_string(WidthUnit()) + " x " + std::to_string(HeightUnit());
}

void classTAMap::OTALoad(const std::string& OTAFileName)
{
    std::optional<std::string> path = existingFile(OTAFileName);
    if (!path) {
        ui::MsgBox(QStringLiteral("There was no OTA file with map, one will be generated..."),
            ui::vbInformation);
        OTADefaults();
        return;
    }
    std::string bytes;
    if (!ota::readFile(*path, bytes))
        throw FormatError("the settings file " + *path + " cannot be read");
    OTALoadText(bytes);
}

void classTAMap::OTALoadText(std::string_view text)
{
    ota::FoundFeatures found = ota::readText(text, OTASettings, StartX, StartZ, &OTAOtherKeys);
    if (found.count() == 0)
        return;
    QString question = QStringLiteral("There were %1 features found in your map's OTA settings "
                                      "file.  This occurs if your map was saved in Cavedog's map "
                                      "editor.  Do you want to add these features into your map?")
                           .arg(found.count());
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo, QStringLiteral("Load Map")) != ui::vbYes)
        return;
    // Entries declined, or that could not be placed, stay in the file; the placed ones are in
    // the map now.
    ota::dropPlacedFeatures(OTAOtherKeys, OTAConvertFeatures(found.Names, found.XPos, found.ZPos));
}

std::string classTAMap::OTAText()
{
    OTASettings[ota::SizeIndex] = sizeText();
    return ota::writeText(OTASettings, StartX, StartZ, &OTAOtherKeys);
}

void classTAMap::OTASave(const std::string& OTAFileName)
{
    if (const WriteResult written = ota::writeFile(OTAFileName, OTAText()); !written)
        throw std::runtime_error(written.reason.toStdString());
}

void classTAMap::OTADefaults() { ota::applyDefaults(OTASettings, sizeText()); }

void classTAMap::OTAGetSettings(std::vector<std::string>& otaCopy)
{
    OTASettings[ota::SizeIndex] = sizeText();
    otaCopy.assign(OTASettings.begin(), OTASettings.end());
}

void classTAMap::OTASetSettings(const std::vector<std::string>& otaSet)
{
    size_t count = std::min(otaSet.size(), OTASettings.size());
    for (size_t i = 0; i < count; ++i)
        OTASettings[i] = otaSet[i];
}
