// A main window started the way the program starts it, with a chosen command line, answered
// by a scripted user; the start-up window is closed again at the end.
#pragma once

#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmStartup.h"
#include "dialogs/FrmStartupOption.h"
#include "dialogs/modal_dialog.h"
#include "mainwindow/FrmQuorvane.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "widgets/canvas_picture.h"

#include <QApplication>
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

#include <memory>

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
    // A toolbox button clicked.
    void tool(const char* key)
    {
        auto* button
            = qobject_cast<QToolButton*>(window->Toolbox->widgetForAction(window->action(key)));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A toolbar button clicked.
    void toolbarButton(const char* key)
    {
        QWidget* button = window->Toolbar->widgetForAction(window->action(key));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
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

    // The canvas as it reached the screen (a real display: offscreen has no screen to grab).
    QImage canvasOnScreen() const
    {
        const QPoint at = window->Canvas->mapTo(window.get(), QPoint(0, 0));
        const QSize size = window->Canvas->size();
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    void TearDown() override
    {
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        window.reset();
    }
};
