// Start-up shared by the fuzz targets that load into a document or the section library: an
// offscreen application (no widgets: the core needs none) that lives to the end, and a scratch
// folder that also holds the settings.
#pragma once

#include "platform/ui/settings.h"

#include <QGuiApplication>
#include <QDir>
#include <QTemporaryDir>

#include <string>

// The path of a file named `name` in the scratch folder. The application is never destroyed:
// tearing it down among the exit handlers crashes inside Qt.
inline std::string startFuzzDocument(int* argc, char*** argv, const QString& name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    static QTemporaryDir scratch;
    ui::setSettingsFolder(scratch.path());
    return QDir(scratch.path()).filePath(name).toStdString();
}
