// Where two pictures of the same size differ, as text for a test's failure message.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <cstring>
#include <string>

// Where within area the two 32-bit pictures differ in colour (the spare byte aside): how many
// pixels, within which box; empty where they do not.
inline std::string pixelDifference(const QImage& a, const QImage& b, const QRegion& area)
{
    if (a.size() != b.size() || a.format() != QImage::Format_RGB32
        || b.format() != QImage::Format_RGB32)
        return "the pictures differ in size or kind";
    int64_t count = 0;
    QRect box;
    for (const QRect& r : area.intersected(a.rect())) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            if (std::memcmp(rowA + r.left(), rowB + r.left(), size_t(r.width()) * 4) == 0)
                continue;
            for (int x = r.left(); x <= r.right(); ++x) {
                if ((rowA[x] ^ rowB[x]) & 0xFFFFFFu) {
                    ++count;
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
    }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels within " + std::to_string(box.width()) + " x "
        + std::to_string(box.height()) + " at " + std::to_string(box.x()) + ","
        + std::to_string(box.y());
}
