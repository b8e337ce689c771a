// Test entry point: an offscreen application, a private settings store, then every test. The
// core tests run under a QGuiApplication (pictures and fonts, no widgets); the window tests,
// built with QUORVANE_TEST_WIDGETS, under a QApplication.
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
