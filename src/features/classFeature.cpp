// One feature type: filling it from a definition, and the life of its image.
#include "features/classFeature.h"

#include "archive_index/classHPI.h"
#include "archive_index/index_globals.h"
#include "canvas/fast_wins.h"
#include "features/classFeatures.h"
#include "features/feature_globals.h"
#include "features/feature_image_loader.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

classFeature::classFeature() { Initialize(); }

void classFeature::releasePixels()
{
    Pixels.assign(1, 0);
    Runs = {};
}

void classFeature::Initialize()
{
    Name.clear();
    FootprintX = FootprintY = 0;
    Width = Height = 0;
    PositionX = PositionY = 0;
    releasePixels();
    Holds = 0;
    Loaded = false;
    mImageFile.clear();
}

void classFeature::AddFeature(const classFeatureLoad& LoadFeature)
{
    Initialize();
    Name = LoadFeature.Feature;
    Seqname = LoadFeature.Seqname;
    Objectname = LoadFeature.Objectname;
    FootprintX = int16_t(LoadFeature.FootprintX);
    FootprintY = int16_t(LoadFeature.FootprintY);
    // A definition that names a GAF file is looked up only as a GAF, even when it names an
    // object too.
    // The member path searched for is made in room kept from one definition to the next.
    thread_local std::string search;
    auto find = [&](int16_t group, std::string_view folder, const std::string& name,
                    std::string_view extension) {
        search.assign(folder);
        search += name;
        search += extension;
        HPIIndex.FindFile(group, search, HPIFile, Filename);
        mImageFile = search;
    };
    if (LoadFeature.Filename != "")
        find(classHPI::Anims, "anims\\", LoadFeature.Filename, ".gaf");
    else if (LoadFeature.Objectname != "")
        find(classHPI::Objects3d, "objects3d\\", LoadFeature.Objectname, ".3do");
    if (IsBlank(Name))
        Initialize();
}

namespace {

// The outline of the model member, with its hot spot at the centre. A member that holds a sprite
// (a definition naming a sprite file and an object but no sequence) gives no picture rather
// than being read as a model.
std::optional<FeatureImage> modelOutline(const std::string& archivePath, const std::string& member)
{
    const auto bytes = readFeatureImageMember(archivePath, member);
    if (!bytes || featureImageKind(member, *bytes) != FeatureImageKind::Model3do)
        return std::nullopt;
    std::optional<FeatureImage> image = model3DOImageOnOutlineSurface(*bytes);
    if (image)
        centreHotSpot(*image);
    return image;
}

bool usable(const std::optional<FeatureImage>& image)
{
    return image && image->Width > 0 && image->Height > 0
        && image->Pixels.size() == size_t(image->Width) * size_t(image->Height);
}

} // namespace

void classFeature::LoadImage()
{
    if (Loaded)
        return;
    std::optional<FeatureImage> image;
    if (HPIFile.empty() && !mImageFile.empty())
        tellMissingImageFile(mImageFile);
    else if (!TrimSpaces(Filename).empty() && !TrimSpaces(Seqname).empty())
        image = gaf::LoadGAFImage(HPIFile, Filename, Seqname);
    else if (!TrimSpaces(Objectname).empty())
        image = modelOutline(HPIFile, Filename);
    if (usable(image)) {
        Width = image->Width;
        Height = image->Height;
        PositionX = image->PositionX;
        PositionY = image->PositionY;
        Pixels = std::move(image->Pixels);
        Runs = pixels::FindOpaqueRuns(Pixels, Width, Height, TransparentIndex);
    } else {
        Width = 0;
        Height = 0;
        releasePixels();
    }
    // Also after a failure: a feature without a picture is not tried again until released.
    Loaded = true;
}

void classFeature::ClearMemory()
{
    if (RetainFeatures || Holds > 0)
        return;
    releasePixels();
    Holds = 0;
    Loaded = false;
}

namespace {

constexpr QRgb FrameColour = qRgb(128, 128, 255);
constexpr QRgb SeparatorColour = qRgb(0, 0, 0);
constexpr int CaptionWidth = 313;
constexpr int CaptionHeight = 21;

// A horizontal line from x1 up to, not including, x2, clipped to the picture.
void rowSpan(QImage& picture, int32_t y, int32_t x1, int32_t x2, QRgb colour)
{
    if (y < 0 || y >= picture.height())
        return;
    for (int32_t x = std::max(x1, 0); x < std::min<int32_t>(x2, picture.width()); ++x)
        picture.setPixel(x, y, colour);
}

// A vertical line from y1 up to, not including, y2, clipped to the picture.
void columnSpan(QImage& picture, int32_t x, int32_t y1, int32_t y2, QRgb colour)
{
    if (x < 0 || x >= picture.width())
        return;
    for (int32_t y = std::max(y1, 0); y < std::min<int32_t>(y2, picture.height()); ++y)
        picture.setPixel(x, y, colour);
}

// The caption strip: the name in the default font and text colour on white, clipped to the
// strip, copied whole to (x, y) of the picture.
void drawCaption(QImage& picture, int32_t x, int32_t y, const std::string& name)
{
    QImage strip(CaptionWidth, CaptionHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    if (QGuiApplication::instance() && !name.empty()) {
        QPainter painter(&strip);
        painter.setPen(Qt::black);
        painter.setFont(QGuiApplication::font());
        painter.drawText(QRect(0, 0, CaptionWidth, CaptionHeight), Qt::AlignLeft | Qt::AlignTop,
            text::fromCp1252(name));
    }
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), strip);
}

int16_t clampTo16(int32_t value)
{
    return int16_t(std::clamp<int32_t>(
        value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

void classFeature::CreatePalette(int16_t xIndex, int16_t& yIndex, bool DrawBorder)
{
    // Sums in 32 bits: a very tall picture moves the next cell off the palette instead of
    // wrapping round to its top.
    const int32_t x = xIndex, y = yIndex, w = Width, h = Height;
    QImage* picture = ui::window().picture(ui::Surface::FeaturePalette);
    if (picture && !picture->isNull()) {
        classFastWin* surface = fastWin(ui::Surface::FeaturePalette);
        // A picture let go of keeps its size: its place stays empty, since the surface still
        // holds the cell drawn before and would show that feature's picture here.
        const bool shown = Loaded && w > 0 && h > 0 && Pixels.size() == size_t(w) * size_t(h);
        if (shown && surface) {
            surface->ClearTileDraw(0, 0, w, h, Pixels, TransparentIndex, 255, 0);
            QPainter painter(picture);
            surface->Show(&painter, x, y, w, h, 0, 0, 0, 0, false);
        }
        if (DrawBorder) {
            rowSpan(*picture, y - 2, x - 2, x + w + 2, FrameColour);
            columnSpan(*picture, x - 2, y - 2, y + h + 2, FrameColour);
            rowSpan(*picture, y + h + 2, x - 2, x + w + 3, FrameColour);
            columnSpan(*picture, x + w + 2, y - 2, y + h + 2, FrameColour);
        }
        drawCaption(*picture, x, y + h + 5, Name);
        rowSpan(*picture, y + h + 23, 0, picture->width(), SeparatorColour);
        rowSpan(*picture, y + h + 24, 0, picture->width(), SeparatorColour);
    }
    yIndex = clampTo16(y + h + 30);
}

void classFeature::DrawMapFeature(int32_t MapPositionX, int32_t MapPositionY, bool Selected)
{
    if (classFastWin* surface = fastWin(ui::Surface::Canvas))
        DrawMapFeature(MapPositionX, MapPositionY, Selected, surface->part(surface->clip()));
}

void classFeature::DrawMapFeature(
    int32_t MapPositionX, int32_t MapPositionY, bool Selected, const classFastWin::Part& On)
{
    const classFastWin::Part* surface = &On;
    const int64_t x = MapPositionX, y = MapPositionY;
    const int64_t w = Width, h = Height;
    // The frame reaches a pixel past the picture; nothing of either falls outside the clip.
    const QRect clip = On.clip();
    if (clip.isEmpty() || x > clip.right() || y > clip.bottom()
        || x + std::max<int64_t>(w, 0) < clip.left() || y + std::max<int64_t>(h, 0) < clip.top())
        return;
    if (Selected) {
        auto line = [surface](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
            surface->LineDraw(int32_t(x1), int32_t(y1), int32_t(x2), int32_t(y2), SelectionIndex);
        };
        line(x, y, x + w, y);
        line(x + w, y, x + w, y + h);
        line(x + w, y + h, x, y + h);
        line(x, y + h, x, y);
    }
    if (Width <= 0 || Height <= 0)
        return;
    if (Runs.Width == Width && Runs.Height == Height)
        surface->RunsDraw(MapPositionX, MapPositionY, Pixels, Runs);
    else
        surface->ClearTileDraw(
            MapPositionX, MapPositionY, Width, Height, Pixels, TransparentIndex, 100, 1);
}
