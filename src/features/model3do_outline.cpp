// Turns a 3D model of the game (a 3DO file) into a flat feature picture: the top view of every
// face's edges, one pixel wide in palette index 0, on a transparent background.
#include "features/model3do_outline.h"

#include "canvas/classFastWin.h"
#include "platform/byte_reader.h"
#include "platform/text.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr double FixedOne = 65536.0;
constexpr uint8_t OutlineIndex = 0;

Object3DHeader readHeader(ByteReader& in, size_t offset)
{
    in.seek(offset);
    Object3DHeader h;
    int32_t* fields[] = { &h.Version, &h.Vertices, &h.Primitives, &h.SelectionPrimitive, &h.X, &h.Y,
        &h.Z, &h.NameOffset, &h.Unused, &h.VertexArrayOffset, &h.PrimitiveArrayOffset,
        &h.SiblingOffset, &h.ChildOffset };
    for (int32_t* f : fields)
        *f = in.i32();
    return h;
}

// Moves to an array of count records of the given size, checking that it is all there.
void seekArray(ByteReader& in, int32_t offset, int32_t count, size_t recordSize, const char* what)
{
    if (offset < 0 || !in.fits(size_t(offset), size_t(count) * recordSize))
        throw FormatError(
            std::string(what) + " beyond the end of the file", size_t(std::max(offset, 0)));
    in.seek(size_t(offset));
}

struct Offset3D
{
    float x, y, z;
};

// The object's own offset from the parent added to the parent's offset from the model's origin.
Offset3D addOffset(const Object3DHeader& h, Offset3D parent)
{
    return { float(h.X / FixedOne + parent.x), float(h.Y / FixedOne + parent.y),
        float(h.Z / FixedOne + parent.z) };
}

void readVertices(
    Model3DO& model, ByteReader& in, const Object3DHeader& h, Offset3D at, int32_t VBase)
{
    if (h.Vertices > MaxVertexSlots || VBase + h.Vertices > MaxVertexSlots)
        throw FormatError("too many vertices", size_t(in.pos()));
    seekArray(in, h.VertexArrayOffset, h.Vertices, Vertex3DSize, "vertex array");
    model.Vertices3D.resize(size_t(VBase + h.Vertices));
    for (int32_t i = 0; i < h.Vertices; ++i) {
        class3DVertex& v = model.Vertices3D[size_t(VBase + i)];
        v.x = float(in.i32() / FixedOne + at.x);
        v.y = float(in.i32() / FixedOne + at.y);
        v.Z = float(in.i32() / FixedOne + at.z);
    }
}

void readFaces(
    Model3DO& model, ByteReader& in, const Object3DHeader& h, int32_t VBase, int32_t FBase)
{
    if (h.Primitives > MaxObjectPrimitives || size_t(FBase + h.Primitives) > MaxFaceSlots)
        throw FormatError("too many primitives", size_t(in.pos()));
    seekArray(in, h.PrimitiveArrayOffset, h.Primitives, Primitive3DSize, "primitive array");
    if (FBase == 0)
        model.FirstFaceRead = true;
    model.Faces3D.resize(size_t(FBase + h.Primitives));
    for (int32_t j = 0; j < h.Primitives; ++j) {
        class3DFace& face = model.Faces3D[size_t(FBase + j)];
        in.seek(size_t(h.PrimitiveArrayOffset) + size_t(j) * Primitive3DSize + 4);
        const int32_t count = in.i32();
        in.skip(4);
        const int32_t indexOffset = in.i32();
        if (j == h.SelectionPrimitive) {
            face.SetVertexes({ 0, 0, 0, 0 });
            continue;
        }
        if (count < 0)
            throw FormatError("negative vertex index count", in.pos() - 12);
        model.VertexNumbersRead += size_t(count);
        if (model.VertexNumbersRead > MaxVertexNumbers)
            throw FormatError("too many vertex indexes", in.pos() - 12);
        seekArray(in, indexOffset, count, 2, "vertex index array");
        face.LoadVertexes(in, count, VBase);
    }
}

// Reads one object's own vertices and faces; the bases then point past them.
Object3DHeader readObjectItems(
    Model3DO& model, ByteReader& in, size_t offset, Offset3D parent, int32_t& VBase, int32_t& FBase)
{
    const Object3DHeader h = readHeader(in, offset);
    if (h.Vertices > 0)
        readVertices(model, in, h, addOffset(h, parent), VBase);
    if (h.Primitives > 0)
        readFaces(model, in, h, VBase, FBase);
    VBase = int32_t(model.Vertices3D.size());
    FBase = int32_t(model.Faces3D.size());
    return h;
}

// Walks the tree with a record of the objects already read and the nesting depth, so that a file
// whose links loop or nest without end stops.
class ObjectWalker
{
public:
    ObjectWalker(Model3DO& model, ByteReader& in)
        : mModel(model)
        , mIn(in)
    { }

    // The chain of siblings that starts at offset, then the children of its members, last
    // member's first: the order in which each object reads its sibling before its child.
    void readChain(size_t offset, Offset3D parent, int32_t& VBase, int32_t& FBase, int32_t depth)
    {
        std::vector<std::pair<int32_t, Offset3D>> children;
        for (std::optional<size_t> next = offset; next;) {
            const size_t at = *next;
            Object3DHeader h;
            try {
                enter(at, depth);
                h = readObjectItems(mModel, mIn, at, parent, VBase, FBase);
            } catch (const FormatError& e) {
                mModel.Errors.push_back(e.what());
                VBase = int32_t(mModel.Vertices3D.size());
                FBase = int32_t(mModel.Faces3D.size());
                break;
            }
            if (h.ChildOffset > 0)
                children.push_back({ h.ChildOffset, addOffset(h, parent) });
            next.reset();
            if (h.SiblingOffset > 0)
                next = size_t(h.SiblingOffset);
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            readChain(size_t(it->first), it->second, VBase, FBase, depth + 1);
    }

private:
    void enter(size_t at, int32_t depth)
    {
        if (depth > MaxObjectDepth)
            throw FormatError("objects nested too deep", at);
        if (!mVisited.insert(at).second)
            throw FormatError("object reached a second time", at);
    }

    Model3DO& mModel;
    ByteReader& mIn;
    std::set<size_t> mVisited;
};

} // namespace

void Read3DOObject(Model3DO& model, ByteReader& File, size_t offset, float PX, float PY, float PZ,
    int32_t& VBase, int32_t& FBase)
{
    ObjectWalker(model, File).readChain(offset, { PX, PY, PZ }, VBase, FBase, 1);
}

Model3DO read3DOModel(std::span<const uint8_t> data)
{
    Model3DO model;
    model.Vertices3D.resize(1);
    model.Faces3D.resize(1);
    ByteReader in(data);
    int32_t VBase = 0;
    int32_t FBase = 0;
    Read3DOObject(model, in, 0, 0, 0, 0, VBase, FBase);
    return model;
}

namespace {

// R(v): the nearest integer, halves to the even neighbour; nothing outside the 16-bit range.
std::optional<int32_t> roundCoordinate(float v)
{
    const int64_t r = text::roundHalfEven(double(v));
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int32_t(r);
}

struct OutlineBox
{
    // The box starts at 128 for the minimum and 0 for the maximum, so that it always holds the
    // span from 0 to 128 however small the model is.
    int32_t minX = 128, minZ = 128, maxX = 0, maxZ = 0;
};

std::optional<OutlineBox> outlineBox(const std::vector<class3DVertex>& vertices)
{
    OutlineBox box;
    for (const class3DVertex& v : vertices) {
        const auto x = roundCoordinate(v.x);
        const auto z = roundCoordinate(v.Z);
        if (!x || !z)
            return std::nullopt;
        box.minX = std::min(box.minX, *x);
        box.maxX = std::max(box.maxX, *x);
        box.minZ = std::min(box.minZ, *z);
        box.maxZ = std::max(box.maxZ, *z);
    }
    return box;
}

// Draws the closed outline of one face; false when it names a vertex the model does not have.
bool drawFace(const class3DFace& face, const std::vector<class3DVertex>& vertices,
    const OutlineBox& box, classFastWin& surface)
{
    std::vector<int16_t> list;
    face.GetVertexes(list);
    for (int16_t n : list) {
        if (n < 0 || size_t(n) >= vertices.size())
            return false;
    }
    auto line = [&](int16_t a, int16_t b) {
        const class3DVertex& va = vertices[size_t(a)];
        const class3DVertex& vb = vertices[size_t(b)];
        surface.LineDraw(*roundCoordinate(va.x) - box.minX, *roundCoordinate(va.Z) - box.minZ,
            *roundCoordinate(vb.x) - box.minX, *roundCoordinate(vb.Z) - box.minZ, OutlineIndex);
    };
    for (size_t l = 0; l + 1 < list.size(); ++l)
        line(list[l], list[l + 1]);
    if (!list.empty())
        line(list.front(), list.back());
    return true;
}

} // namespace

std::optional<FeatureImage> Draw3DOOutline(const Model3DO& model, classFastWin& surface)
{
    const auto box = outlineBox(model.Vertices3D);
    if (!box)
        return std::nullopt;
    const int32_t width = std::min(box->maxX - box->minX + 1, surface.BmpWidth);
    const int32_t height = std::min(box->maxZ - box->minZ + 1, surface.BmpHeight);
    if (width < 1 || height < 1)
        return std::nullopt;
    FeatureImage image;
    image.Width = int16_t(width);
    image.Height = int16_t(height);
    image.Pixels.assign(size_t(width) * size_t(height), TransparentIndex);
    surface.TileDraw(0, 0, width, height, image.Pixels, 0);
    // Slot 0 is an empty slot unless the root object's first primitive filled it.
    for (size_t f = model.FirstFaceRead ? 0 : 1; f < model.Faces3D.size(); ++f) {
        if (!drawFace(model.Faces3D[f], model.Vertices3D, *box, surface))
            return std::nullopt;
    }
    surface.GrabRegion(0, 0, width, height, image.Pixels);
    return image;
}
