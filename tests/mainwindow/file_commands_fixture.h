// A started main window with maps written in a temporary folder, and a scripted answer to the
// save-changes prompt.
#pragma once

#include "main_window_fixture.h"

#include "dialogs/FrmHPIView.h"
#include "dialogs/FrmSaveChanges.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "mainwindow/modInterface.h"
#include "support/game_archive_fixture.h"
#include "support/tnt_fixture.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

inline const char* const BeachOta = "[GlobalHeader]\r\n\t{\r\n\tmissionname=Beach;\r\n\t}\r\n";

class WindowWithMaps : public StartedWindow
{
protected:
    QTemporaryDir dir;
    // What the last prompt listed, in order.
    QStringList listed;
    bool prompted = false;
    // The answer to the next save-changes prompt; declared after what it writes, so it goes first.
    ModalAnswer promptAnswer;

    void SetUp() override
    {
        InitializeMaps();
        startWindow();
    }
    // The window started as the program starts it, its start-up window closed, no map open and
    // nothing shown to the user yet.
    void startWindow()
    {
        start();
        // The start-up window keeps the busy pointer while it is up.
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        ui::SetBusy(false);
        InitializeMaps();
        RefreshMapTabs();
        RefreshInterface();
        user.clear();
    }
    void TearDown() override
    {
        if (FrmHPIView::instance().isLoaded())
            FrmHPIView::instance().CmdCancel_Click();
        InitializeMaps();
        StartedWindow::TearDown();
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A map file and its settings written by the project's fixture writer.
    QString writeMap(const QString& name, int32_t width = 6, int32_t height = 4)
    {
        const QString tnt = path(name + ".tnt");
        EXPECT_TRUE(TntFixture::make(width, height, 3).writeFile(tnt));
        EXPECT_TRUE(fixture::writePlainFile(path(name + ".ota").toStdString(), BeachOta));
        return tnt;
    }
    void openThroughMenu(const QString& file)
    {
        user.answerFile(file);
        run("mnuFileOpen");
    }
    classTAMap& map(int32_t slot) { return *Maps[size_t(slot)]; }

    // The next save-changes prompt is answered by act, after its list is recorded.
    void answerPrompt(std::function<void(FrmSaveChanges&)> act)
    {
        prompted = false;
        listed.clear();
        promptAnswer.expect<FrmSaveChanges>([this, act](FrmSaveChanges& prompt) {
            prompted = true;
            for (int i = 0; i < prompt.LstFiles->count(); ++i)
                listed << prompt.LstFiles->item(i)->text();
            act(prompt);
        });
    }
    void answerPrompt(const char* button)
    {
        answerPrompt(
            [button](FrmSaveChanges& prompt) { prompt.findChild<QPushButton*>(button)->click(); });
    }
};
