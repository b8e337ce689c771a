// A main window started the way the program starts it, with a chosen command line, answered
// by a scripted user; the start-up window is closed again at the end.
#pragma once

#include "dialogs/FrmStartup.h"
#include "mainwindow/FrmQuorvane.h"
#include "support/scripted_ui.h"
#include "view/tool_state.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class StartedWindow : public ::testing::Test
{
protected:
    ScriptedUi user;
    std::unique_ptr<FrmQuorvane> window;

    void start(const QStringList& arguments = { "quorvane" }, QSize size = QSize(1024, 768))
    {
        resetToolGlobals();
        window = std::make_unique<FrmQuorvane>();
        window->setArguments(arguments);
        window->resize(size);
        ASSERT_TRUE(window->Load());
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        window.reset();
    }
};
