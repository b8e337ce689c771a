// libFuzzer target for a whole map load: any bytes as a map file on disk, loaded into a document
// (blocks, feature names, minimap and the checks that follow). A bad file must leave the
// document closed, never crash.
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "platform/ui/settings.h"

#include "support/scripted_ui.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Never destroyed: tearing it down among the exit handlers crashes inside Qt.
QApplication* application = nullptr;
std::unique_ptr<QTemporaryDir> scratch;
std::string mapPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    scratch = std::make_unique<QTemporaryDir>();
    ui::setSettingsFolder(scratch->path());
    mapPath = QDir(scratch->path()).filePath(QStringLiteral("fuzz.tnt")).toStdString();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(mapPath.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;
    resetDocumentGlobals();
    ScriptedUi answers;
    classTAMap map;
    map.LoadMap(mapPath);
    if (map.MapLoaded)
        map.MapClose();
    return 0;
}
