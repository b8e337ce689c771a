// Work over a region of a picture shared out among threads in bands of rows.
#pragma once

#include "platform/parallel.h"

#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace row_bands {

// From this many pixels on, the bands go to several threads.
constexpr int64_t ParallelPixels = 512 * 1024;
// The rows of a band: those of a row of map tiles.
constexpr int32_t BandRows = 32;

// Calls work(band) once for each band of at most BandRows rows of the rectangles of area; the
// bands of a large area on several threads at once.
template <typename Work> void forEachBand(const QRegion& area, const Work& work)
{
    std::vector<QRect> bands;
    int64_t pixels = 0;
    for (const QRect& r : area) {
        for (int top = r.top(); top <= r.bottom(); top += BandRows)
            bands.emplace_back(r.left(), top, r.width(), std::min(BandRows, r.bottom() + 1 - top));
        pixels += int64_t(r.width()) * r.height();
    }
    const unsigned threads = pixels >= ParallelPixels ? parallel::threadCount() : 1;
    parallel::WorkerPool::shared().run(bands.size(), threads, [&](size_t i) { work(bands[i]); });
}

} // namespace row_bands
