// Test entry point: an offscreen application and the run's own folders, then every test. The
// core tests run under a QGuiApplication (pictures and fonts, no widgets); the window tests,
// built with QUORVANE_TEST_WIDGETS, under a QApplication.
#include "support/main/test_run.h"

#include "canvas/canvas_state.h"

#ifdef QUORVANE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestRun run;
    // Every redraw of a part of the view is held against the whole view composed afresh.
    CheckKeptViews = true;
    return run.finish(RUN_ALL_TESTS());
}
