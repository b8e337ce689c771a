// Features on a small map drawn into a small canvas surface, from a sprite archive the test
// writes, with the picture a fresh redraw of the whole view gives to hold a redraw against.
#pragma once

#include "map_view_fixture.h"

#include "canvas/fast_wins.h"
#include "features/classFeature.h"
#include "sections/classSection.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/loaded_feature.h"

#include <QImage>
#include <QRegion>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Features on a 4 x 7-tile map: pictures from a sprite archive the test writes.
class MapFeaturesTest : public MapViewTest
{
protected:
    QTemporaryDir dir;
    std::string archive;

    void SetUp() override
    {
        MapViewTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        archive = dir.path().toStdString() + "/sprites.hpi";
        std::vector<uint8_t> tree(4 * 6, 40);
        tree[0] = classFeature::TransparentIndex;
        const auto sprites = fixture::writeGaf({
            { "Tree", { fixture::gafRawFrame(4, 6, tree, 1, 5) } },
            { "Bush", { fixture::gafRawFrame(4, 20, std::vector<uint8_t>(80, 50), 1, 19) } },
            { "Tower", { fixture::gafRawFrame(2, 120, std::vector<uint8_t>(240, 60), 0, 119) } },
            { "Wall", { fixture::gafRawFrame(37, 3, std::vector<uint8_t>(111, 70), 18, 2) } },
            // Four cells wide: reaching far right of its cell, far left, and both ways.
            { "Eastward", { fixture::gafRawFrame(64, 4, std::vector<uint8_t>(256, 80), 0, 3) } },
            { "Westward", { fixture::gafRawFrame(64, 4, std::vector<uint8_t>(256, 81), 60, 3) } },
            { "Across", { fixture::gafRawFrame(64, 6, std::vector<uint8_t>(384, 82), 32, 5) } },
        });
        ASSERT_TRUE(fixture::writeGameArchive(
            archive, { { "anims\\trees.gaf", std::string(sprites.begin(), sprites.end()) } }));
        makeMap(4, 7);
        for (const char* name : { "Tree", "Bush", "Tower" })
            map.MapFeatures.push_back(feature(name));
    }

    std::shared_ptr<classFeature> feature(const char* name)
    {
        auto f = spriteFeature(archive, "anims\\trees.gaf", name);
        EXPECT_GT(f->Width, 0) << name;
        return f;
    }

    // The canvas picture drawn from scratch: the whole view composed anew through the palette,
    // the playable-area edges over it. The canvas surface is left as it was.
    QImage freshPicture(QSize size)
    {
        const std::vector<uint8_t> kept(FastWins[0].bits().begin(), FastWins[0].bits().end());
        map.compose();
        QImage fresh(size, QImage::Format_RGB32);
        fresh.fill(Qt::black);
        FastWins[0].Show(fresh, 0, 0, size.width(), size.height(), 0, 0);
        map.DrawBounds(fresh);
        std::copy(kept.begin(), kept.end(), FastWins[0].bits().begin());
        return fresh;
    }

    // Where two pictures of one size differ: the count of pixels and the first of them, or ""
    // where they agree.
    static std::string difference(const QImage& got, const QImage& want)
    {
        int64_t count = 0;
        QPoint first;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if (got.pixel(x, y) != want.pixel(x, y) && count++ == 0)
                    first = QPoint(x, y);
        if (count == 0)
            return "";
        QRegion where;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if (got.pixel(x, y) != want.pixel(x, y))
                    where += QRect(x, y, 1, 1);
        const QRect b = where.boundingRect();
        return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x())
            + ", " + std::to_string(first.y()) + ") within " + std::to_string(b.x()) + ","
            + std::to_string(b.y()) + " " + std::to_string(b.width()) + "x"
            + std::to_string(b.height());
    }

    static int64_t area(const QRegion& region)
    {
        int64_t pixels = 0;
        for (const QRect& r : region)
            pixels += int64_t(r.width()) * r.height();
        return pixels;
    }

    void place(int32_t column, int32_t row, int16_t entry, uint8_t height = 0)
    {
        const size_t cell = size_t(row) * size_t(map.Width()) + size_t(column);
        map.FeatureMap[cell] = int16_t(entry - 1);
        map.Heights[cell] = height;
    }

    // A floating selection of width x height tiles of index colour, at height 60 in every cell,
    // over the map's tile (left, top).
    void floatBlock(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t colour)
    {
        const size_t tiles = size_t(width) * size_t(height);
        std::vector<int16_t> numbers(tiles);
        for (size_t t = 0; t < tiles; ++t)
            numbers[t] = int16_t(t);
        auto block = std::make_shared<classSection>();
        block->Copy("", width, height, std::vector<uint8_t>(tiles * 1024, colour), {}, numbers,
            std::vector<uint8_t>(tiles * 4, 60));
        block->RegionHeight = -1;
        map.OverlaySection = block;
        map.OverlayArea.Left = left;
        map.OverlayArea.Top = top;
        map.OverlayArea.Width = width;
        map.OverlayArea.Height = height;
        map.OverlayArea.Usable = true;
    }
};
