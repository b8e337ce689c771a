// Test entry point: an offscreen application, a private settings store and data folder, then
// every test. The core tests run under a QGuiApplication (pictures and fonts, no widgets); the
// window tests, built with QUORVANE_TEST_WIDGETS, under a QApplication.
#include "platform/ui/file_types.h"
#include "platform/ui/settings.h"

#ifdef QUORVANE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    QTemporaryDir settingsDir;
    ui::setSettingsFolder(settingsDir.path());
    // The editor registers its file types at start-up: into a folder of the run's own, where
    // they stand already, so that no start writes them again or runs the desktop's tools.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    file_types::registerEditorFileTypes(
        dataHome.path(), QCoreApplication::applicationFilePath(), false);
#ifdef QUORVANE_TEST_WIDGETS
    // The main window looks for the game's folder at start-up; an empty one of its own keeps it
    // from telling each test that none was found, and from reading the machine's.
    QTemporaryDir gameDir;
    if (qEnvironmentVariableIsEmpty("QUORVANE_GAME_DIR"))
        qputenv("QUORVANE_GAME_DIR", QFile::encodeName(gameDir.path()));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
