// A map file for the started editor's canvas, and the fixture of the editor started with such a
// map, opened without the libraries.
#pragma once

#include "main_window_fixture.h"

#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "mainwindow/FrmQuorvane.h"
#include "widgets/controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// A map as the editor saves it: a new map of tilesWide x tilesHigh tiles given 7 distinct
// patterned tiles, so that any part of its picture shows where it lies.
inline bool writeProjectMap(const QString& path, int32_t tilesWide, int32_t tilesHigh)
{
    classTAMap map;
    map.CreateNewMap(tilesWide, tilesHigh);
    constexpr size_t Tiles = 7;
    map.TileData.resize(Tiles * classTAMap::TileBytes);
    for (size_t n = 0; n < Tiles; ++n)
        for (size_t y = 0; y < 32; ++y)
            for (size_t x = 0; x < 32; ++x)
                map.TileData[n * 1024 + y * 32 + x] = uint8_t((n * 37 + x * 3 + y * 5) % 256);
    for (size_t i = 0; i < map.TileMap.size(); ++i)
        map.TileMap[i] = int32_t((i * 3 + i / size_t(tilesWide)) % Tiles);
    map.SaveTNT(path.toStdString());
    return QFile::exists(path);
}

// The editor started with a map file of its own on its command line, and mouse events sent
// straight to its canvas.
class CanvasMapTest : public StartedWindow
{
protected:
    QTemporaryDir dir;

    // The editor started with a map of that many tiles, written as name in the folder.
    void startWithMap(const QString& name, int32_t tilesWide, int32_t tilesHigh)
    {
        const QString path = QDir(dir.path()).filePath(name);
        ASSERT_TRUE(writeProjectMap(path, tilesWide, tilesHigh));
        answerQuickLoad();
        start({ "quorvane", path });
        ASSERT_EQ(CurrentMap, 0);
    }
    classTAMap& map() const { return *Maps[0]; }

    // The view drawn from scratch as the canvas shows it: composed anew through the palette,
    // the playable area's edges over it, and, WithOutlines, the tool cursor, the selection
    // frames and the band over those. The canvas surface is left as it was.
    static constexpr bool WithOutlines = true;
    QImage freshPicture(bool outlines = false) const
    {
        const std::vector<uint8_t> kept(FastWins[0].bits().begin(), FastWins[0].bits().end());
        map().compose();
        QImage fresh(window->Canvas->size(), QImage::Format_RGB32);
        fresh.fill(Qt::black);
        FastWins[0].Show(fresh, 0, 0, MapCanvas.ScaleWidth, MapCanvas.ScaleHeight, 0, 0);
        map().DrawBounds(fresh);
        std::copy(kept.begin(), kept.end(), FastWins[0].bits().begin());
        if (outlines) {
            for (const CanvasShape* shape :
                { &MapCanvas.Selected, &MapCanvas.CanvasCursor, &MapCanvas.Rubber })
                shape->xorInto(fresh, QPoint(0, 0));
        }
        return fresh;
    }

    // An event straight to the canvas, at a position that may fall between pixels.
    void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(
            type, pos, window->Canvas->mapToGlobal(pos), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window->Canvas, &event);
    }
    // The events of a gesture one by one: a press, a movement with the buttons held, a release.
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, at, button, button);
    }
    void moveTo(QPointF at, Qt::MouseButtons held = Qt::LeftButton)
    {
        send(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // Whole gestures, each an act held against a full redraw (act()).
    // A click of one button.
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton, CalledFrom from = {})
    {
        act(
            [&] {
                press(at, button);
                release(at, button);
            },
            "a click", from);
    }
    // A drag through the points given with one button held, released at the last.
    void drag(const std::vector<QPoint>& points, Qt::MouseButton button = Qt::LeftButton,
        CalledFrom from = {})
    {
        act(
            [&] {
                press(points.front(), button);
                for (size_t i = 1; i < points.size(); ++i)
                    moveTo(points[i], button);
                release(points.back(), button);
            },
            "a drag", from);
    }
    // A key with its modifiers, to the window as the desktop hands it on.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, CalledFrom from = {})
    {
        act([&] { QTest::keyClick(window.get(), k, modifiers); }, "a key", from);
    }
};
