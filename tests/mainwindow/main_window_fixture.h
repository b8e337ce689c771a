// A main window started the way the program starts it, with a chosen command line, answered
// by a scripted user; the start-up window is closed again at the end.
#pragma once

#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmStartup.h"
#include "dialogs/FrmStartupOption.h"
#include "dialogs/modal_dialog.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "mainwindow/FrmPopup.h"
#include "mainwindow/FrmQuorvane.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/loaded_feature.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "widgets/canvas_picture.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Where a test called a fixture helper, taken as a default argument, so that a failure the
// helper finds names the test's line.
struct CalledFrom
{
    CalledFrom(const char* calledIn = __builtin_FILE(), int calledAt = __builtin_LINE())
        : file(calledIn)
        , line(calledAt)
    { }
    const char* file;
    int line;
};

// A tree of 12 x 20 pixels, its picture read from a sprite archive written in the folder.
inline std::shared_ptr<classFeature> pictureTree(const QString& folder)
{
    const std::string archive = folder.toStdString() + "/trees.hpi";
    const auto sprites = fixture::writeGaf(
        { { "Tree", { fixture::gafRawFrame(12, 20, std::vector<uint8_t>(240, 40), 6, 18) } } });
    EXPECT_TRUE(fixture::writeGameArchive(
        archive, { { "anims\\trees.gaf", std::string(sprites.begin(), sprites.end()) } }));
    auto tree = spriteFeature(archive, "anims\\trees.gaf", "Tree");
    EXPECT_GT(tree->Width, 0);
    return tree;
}

class StartedWindow : public ProgramTest
{
protected:
    ScriptedUi user;
    std::unique_ptr<FrmQuorvane> window;
    // The answer to the start-up choice that a file on the command line brings up.
    ModalAnswer startupChoice;

    // Started as a normal window of the given size, not maximised as designed.
    void start(const QStringList& arguments = { "quorvane" }, QSize size = QSize(1024, 768))
    {
        create(arguments);
        window->setWindowState(Qt::WindowNoState);
        window->resize(size);
        load();
    }
    void create(const QStringList& arguments = { "quorvane" })
    {
        resetToolGlobals();
        window = std::make_unique<FrmQuorvane>();
        window->setArguments(arguments);
    }
    void load()
    {
        ASSERT_TRUE(window->Load());
        QApplication::processEvents();
    }

    // Picks the quick or the complete load in the start-up choice, then OK.
    void answerStartupChoice(bool quick)
    {
        startupChoice.expect<FrmStartupOption>([quick](FrmStartupOption& choice) {
            choice.findChild<QRadioButton*>(quick ? "optQuickLoad" : "optCompleteLoad")
                ->setChecked(true);
            choice.findChild<QPushButton*>("CmdOK")->click();
        });
    }
    void answerQuickLoad() { answerStartupChoice(true); }
    // A toolbox button clicked, held against a full redraw as act() holds it.
    void tool(const char* key, CalledFrom at = {})
    {
        auto* button
            = qobject_cast<QToolButton*>(window->Toolbox->widgetForAction(window->action(key)));
        ASSERT_NE(button, nullptr) << key;
        act([button] { QTest::mouseClick(button, Qt::LeftButton); }, key, at);
    }
    // A toolbar button clicked, held likewise.
    void toolbarButton(const char* key, CalledFrom at = {})
    {
        QWidget* button = window->Toolbar->widgetForAction(window->action(key));
        ASSERT_NE(button, nullptr) << key;
        act([button] { QTest::mouseClick(button, Qt::LeftButton); }, key, at);
    }
    // A wheel turned over a point of a widget, delivered as the desktop does: to whatever lies
    // under the pointer in the window.
    void turnWheel(QWidget* over, QPoint at, QPoint angleDelta,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint inWindow = over->mapTo(window.get(), at);
        QWidget* under = window->childAt(inWindow);
        ASSERT_NE(under, nullptr);
        const QPointF local = under->mapFrom(window.get(), inWindow);
        QWheelEvent event(local, under->mapToGlobal(local), QPoint(), angleDelta, Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(under, &event);
    }

    // What the canvas shows of the map, the outlines over it left out: painted as the canvas
    // paints itself, from its surface.
    QImage canvasPicture() const
    {
        QImage painted(window->Canvas->size(), QImage::Format_RGB32);
        painted.fill(Qt::black);
        {
            QPainter painter(&painted);
            PaintCanvas(painter, painted.rect());
        }
        // The outlines inverted once more are gone.
        for (const CanvasShape* shape :
            { &MapCanvas.Selected, &MapCanvas.CanvasCursor, &MapCanvas.Rubber })
            shape->xorInto(painted, QPoint(0, 0));
        return painted;
    }

    // The canvas as it reached the screen: what the window system holds of the window there (the
    // offscreen platform grabs its backing store).
    QImage canvasOnScreen() const
    {
        const QPoint at = window->Canvas->mapTo(window.get(), QPoint(0, 0));
        const QSize size = window->Canvas->size();
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // --- Commands and acts, each held against a full redraw ---

    // The events an act left: the view drawn, then painted.
    static void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // A command run as its menu, toolbar or pop-up menu runs it (an item of the window's or of
    // the pop-up menus, by name), then held against a full redraw as act() holds it.
    void run(const char* item, CalledFrom at = {})
    {
        QAction* action = window->action(item);
        if (!action)
            action = FrmPopup::instance().item(item);
        if (!action) {
            ADD_FAILURE_AT(at.file, at.line) << "no menu item " << item;
            return;
        }
        run(action, at);
    }
    void run(QAction* item, CalledFrom at = {})
    {
        act([item] { item->trigger(); }, item->objectName().toStdString(), at);
    }
    // A command of the window's menus whose modal dialog of type T is handed to answer, then held
    // against a full redraw as act() holds it; false when no dialog came up.
    template <typename T>
    bool openThrough(const char* item, const std::function<void(T&)>& answer, CalledFrom at = {})
    {
        bool shown = false;
        act([&] { shown = whileModal<T>([&] { window->action(item)->trigger(); }, answer); }, item,
            at);
        return shown;
    }
    // An act of the map maker's (a command, a click, a drag, a key, a dialog answered); once the
    // events it left have run, the view drawn and painted, the canvas on the screen must show
    // what a full redraw of the same view shows: an act that changed the view without
    // recording it, or drew less than it changed, fails here.
    void act(const std::function<void()>& what, const std::string& name, CalledFrom at = {})
    {
        what();
        const std::string stale = stalePixels();
        if (!stale.empty())
            ADD_FAILURE_AT(at.file, at.line) << name << ": " << stale;
    }
    // Where the canvas on the screen as the acts left it differs from the canvas after the view
    // is drawn afresh, as text ("" where it does not, and with no map shown): the count of
    // pixels and the box holding them. The view is then the one drawn afresh.
    std::string stalePixels()
    {
        settle();
        if (!window->isVisible() || CurrentMap < 0 || !Maps[size_t(CurrentMap)]->MapLoaded)
            return "";
        const QImage kept = steadyScreen();
        Maps[size_t(CurrentMap)]->DrawMap();
        settle();
        const QImage fresh = steadyScreen();
        if (kept.size() != fresh.size() || kept.isNull())
            return "no picture of the canvas";
        if (kept == fresh)
            return "";
        int64_t count = 0;
        QRect box;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                if (kept.pixel(x, y) != fresh.pixel(x, y)) {
                    ++count;
                    box |= QRect(x, y, 1, 1);
                }
        if (count == 0)
            return "";
        return std::to_string(count) + " stale pixels within (" + std::to_string(box.left()) + ", "
            + std::to_string(box.top()) + ") - (" + std::to_string(box.right()) + ", "
            + std::to_string(box.bottom()) + ")";
    }
    // The canvas on the screen once it holds still: under a window manager the frame of a
    // dialog just closed may linger a moment over it, which says nothing of the view. Without
    // a display there is no window manager, and what the window painted is there at once.
    QImage steadyScreen() const
    {
        QImage shown = canvasOnScreen();
        if (QGuiApplication::platformName() == "offscreen")
            return shown;
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(25);
            const QImage again = canvasOnScreen();
            if (again == shown)
                break;
            shown = again;
        }
        return shown;
    }

    void TearDown() override
    {
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        window.reset();
    }
};
