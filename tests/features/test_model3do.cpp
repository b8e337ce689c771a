// The model outline: reading the object tree, sizing and drawing the top view, damaged models.
#include "canvas/classFastWin.h"
#include "features/feature_image_loader.h"
#include "features/model3do_outline.h"
#include "platform/byte_reader.h"
#include "support/model3do_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QFile>

#include <gtest/gtest.h>

using fixture::Object3do;

namespace {

// The feature palette's surface size, as the outline's scratch space.
classFastWin surface(int32_t side = 640)
{
    classFastWin s;
    // A surface that fails to initialise is recorded as a test failure, but it is still returned,
    // so the caller goes on with it.
    EXPECT_TRUE(s.Initialize(side, side, nullptr));
    return s;
}

// Serialises the fixture tree with write3do, then reads and draws it on a fresh surface of side x
// side pixels. Returns whatever model3DOImageFromBytes returns; the tests below treat an empty
// result as a failed read or draw.
std::optional<FeatureImage> outline(const Object3do& root, int32_t side = 640)
{
    classFastWin s = surface(side);
    return model3DOImageFromBytes(fixture::write3do(root).bytes, s);
}

// The picture as text rows: '#' for the outline, '.' for transparent, '?' for anything else.
std::vector<std::string> rows(const FeatureImage& image)
{
    std::vector<std::string> out;
    for (int y = 0; y < image.Height; ++y) {
        std::string row;
        for (int x = 0; x < image.Width; ++x) {
            // Pixels are stored row-major, so (x, y) sits at y * Width + x. For example, (3, 2) in
            // a 9-wide picture is index 21.
            const uint8_t p = image.Pixels[size_t(y * image.Width + x)];
            // Index 0 is the outline colour. Any other index that is not transparent shows as '?',
            // so an unexpected colour breaks the row comparison instead of passing unseen.
            row += p == 0 ? '#' : p == TransparentIndex ? '.' : '?';
        }
        out.push_back(row);
    }
    return out;
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes)
{
    // These are the 64-bit FNV-1a offset basis and prime. Each byte is XORed in, then the hash is
    // multiplied, so a single changed pixel changes the fingerprint the real-model cases compare.
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Every vertex gets height 0, and each face lists vertex numbers local to this object.
Object3do flat(std::vector<std::array<double, 2>> xz, std::vector<std::vector<int16_t>> faces = {})
{
    Object3do o;
    for (auto [x, z] : xz)
        o.vertices.push_back({ x, 0, z });
    o.primitives = std::move(faces);
    return o;
}

} // namespace

using Model3doOutline = ProgramTest;

// The box starts with a minimum of 128 and a maximum of 0 on both axes, so it always reaches back
// to them. For x 150..200 the minimum stays 128 and the width is 200 - 128 + 1 = 73. For x -40..-5
// the maximum stays 0, giving a width of 41. For z 130..131 the span is 128..131, a height of 4.
TEST_F(Model3doOutline, SizesFollowTheBoundsThatStartAt128And0)
{
    struct Case
    {
        const char* what;
        Object3do model;
        int16_t width, height;
        int originX, originZ; // where model x = 0, z = 0 lands, or -1 when off the picture
    } cases[] = {
        { "x -10..10, z -5..5", flat({ { -10, -5 }, { 10, 5 } }), 21, 11, 10, 5 },
        { "x 150..200", flat({ { 150, 0 }, { 200, 0 } }), 73, 1, -1, 0 },
        { "x -40..-5", flat({ { -40, 0 }, { -5, 0 } }), 41, 1, 40, 0 },
        { "z 130..131", flat({ { 0, 130 }, { 0, 131 } }), 1, 4, -1, -1 },
    };
    for (const auto& c : cases) {
        const auto image = outline(c.model);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->Width, c.width) << c.what;
        EXPECT_EQ(image->Height, c.height) << c.what;
        // The image reader leaves the hot spot at 0; it is set only by centreHotSpot below.
        EXPECT_EQ(image->PositionX, 0) << c.what;
        EXPECT_EQ(image->Pixels, std::vector<uint8_t>(image->Pixels.size(), TransparentIndex))
            << c.what << ": no faces, nothing drawn";
    }
    // The caller's hot spot of a 21 x 11 picture, halves to even.
    FeatureImage image;
    image.Width = 21;
    image.Height = 11;
    // Halves round to even. Width 21 gives 10.5, which becomes 10; height 11 gives 5.5, which
    // becomes 6. Width 7 gives 3.5, which becomes 4; height 5 gives 2.5, which becomes 2.
    centreHotSpot(image);
    EXPECT_EQ(image.PositionX, 10);
    EXPECT_EQ(image.PositionY, 6);
    image.Width = 7;
    image.Height = 5;
    centreHotSpot(image);
    EXPECT_EQ(image.PositionX, 4);
    EXPECT_EQ(image.PositionY, 2);
}

TEST_F(Model3doOutline, FacesAreDrawnAsClosedOutlinesSeenFromAbove)
{
    // A square face and a triangle; x runs right, z runs down, the height plays no part. The
    // square is the root's first primitive, so it also checks that face slot 0 is drawn.
    Object3do root = flat({ { -2, -1 }, { 2, -1 }, { 2, 2 }, { -2, 2 } }, { { 0, 1, 2, 3 } });
    // Raising one vertex's height must leave the picture unchanged, because only x and z are
    // plotted.
    root.vertices[2][1] = 55;
    Object3do tri = flat({ { 4, 2 }, { 6, 2 }, { 6, 4 } }, { { 0, 1, 2 } });
    root.children.push_back(tri);
    const auto image = outline(root);
    ASSERT_TRUE(image);
    // The box runs over x -2..6 and z -1..4, so the picture is 9 x 6. The triangle's closing edge
    // from (6, 4) back to (4, 2) passes (5, 3), which gives the '#' at column 7 of the z 3 row.
    EXPECT_EQ(rows(*image),
        (std::vector<std::string> {
            "#####....", // z -1
            "#...#....", // z 0: the model origin is column 2
            "#...#....", //
            "#####.###", // z 2: the triangle's top edge
            ".......##", //
            "........#", // z 4 ends at (6, 4)
        }))
        << "rows differ";
}

TEST_F(Model3doOutline, VerticesRoundHalvesToEven)
{
    // 2.5 counts and draws as 2, 3.5 as 4: the line covers columns 2..4 of a box from 2 to 10.
    const auto image = outline(flat({ { 2.5, 0 }, { 3.5, 0 }, { 10, 0 } }, { { 0, 1 } }));
    ASSERT_TRUE(image);
    EXPECT_EQ(rows(*image), (std::vector<std::string> { "###......" }));
}

TEST_F(Model3doOutline, ChildrenCarryTheirAncestorsOffsetsAndSiblingsDoNot)
{
    // The root has no vertices, so slot 0 stays empty at (0, 0, 0). Children follow their
    // parent's siblings: root's children a and b, then a's child.
    Object3do root;
    root.offset = { 100, 0, 0 };
    Object3do a = flat({ { 1, 0 } });
    a.offset = { 10, 0, 0 };
    Object3do a1 = flat({ { 0, 0 } });
    a1.offset = { 5, 7, 2 };
    a.children.push_back(a1);
    Object3do b = flat({ { 0, 0 } });
    b.offset = { -20, 0, 0 };
    root.children = { a, b };
    const auto bytes = fixture::write3do(root).bytes;
    // Offsets add up down the parent chain only. a: 100 + 10 + 1 = 111. b: 100 - 20 = 80. a1: 100
    // + 10 + 5 = 115, with its y of 7 and z of 2 taken straight from its offset.
    const Model3DO model = read3DOModel(bytes);
    EXPECT_TRUE(model.Errors.empty());
    ASSERT_EQ(model.Vertices3D.size(), 4u);
    const float expected[][3] = { { 0, 0, 0 }, { 111, 0, 0 }, { 80, 0, 0 }, { 115, 7, 2 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(model.Vertices3D[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(model.Vertices3D[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(model.Vertices3D[i].Z, expected[i][2]) << i;
    }
}

TEST_F(Model3doOutline, FacesNumberTheirVerticesAcrossTheModel)
{
    // The root's first primitive takes face slot 0; a child's faces point past the root's
    // vertices; the selection primitive becomes four vertex numbers 0 and plots vertex 0 only.
    Object3do root = flat({ { 0, 0 }, { 3, 0 }, { 3, 3 } }, { { 0, 1, 2 }, { 0, 2 } });
    root.selection = 1;
    Object3do child = flat({ { 0, 0 }, { 1, 0 } }, { {}, { 1, 0 } });
    child.offset = { 0, 0, 5 };
    root.children.push_back(child);
    const auto bytes = fixture::write3do(root).bytes;
    const Model3DO model = read3DOModel(bytes);
    ASSERT_EQ(model.Faces3D.size(), 4u);
    EXPECT_TRUE(model.FirstFaceRead);
    EXPECT_EQ(model.Faces3D[0].VertexList, (std::vector<int16_t> { 0, 1, 2 }));
    EXPECT_EQ(model.Faces3D[1].VertexList, (std::vector<int16_t> { 0, 0, 0, 0 }));
    EXPECT_TRUE(model.Faces3D[2].VertexList.empty()) << "no indexes: an empty face";
    // The child's { 1, 0 } is shifted past the root's three vertices, becoming { 4, 3 }.
    EXPECT_EQ(model.Faces3D[3].VertexList, (std::vector<int16_t> { 4, 3 }));

    // A model with no primitives still gets one face, holding vertex 0, and FirstFaceRead is left
    // false.
    const Model3DO noFaces = read3DOModel(fixture::write3do(flat({ { 1, 1 } })).bytes);
    ASSERT_EQ(noFaces.Faces3D.size(), 1u);
    EXPECT_FALSE(noFaces.FirstFaceRead);
    EXPECT_EQ(noFaces.Faces3D[0].VertexList, (std::vector<int16_t> { 0 }));
}

TEST_F(Model3doOutline, ModelsLargerThanTheSurfaceAreCutToIt)
{
    // The box is x -100..900 and z 0..700, which is more than 640 on both axes. Both sides are cut
    // to the surface, and the line starts at (-100, 0), the top-left pixel.
    const auto big = outline(flat({ { -100, 0 }, { 900, 700 } }, { { 0, 1 } }));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Width, 640);
    EXPECT_EQ(big->Height, 640);
    EXPECT_EQ(big->Pixels[0], 0) << "the line starts at the top-left corner";

    // x 0..40 would make 41 columns, so the width is cut to the 32-pixel surface. z 0..30 gives 31
    // rows, which fits and is kept.
    const auto onSmallSurface = outline(flat({ { 0, 0 }, { 40, 30 } }), 32);
    ASSERT_TRUE(onSmallSurface);
    EXPECT_EQ(onSmallSurface->Width, 32);
    EXPECT_EQ(onSmallSurface->Height, 31);
}

TEST_F(Model3doOutline, RealModelsGiveStablePictures)
{
    struct Case
    {
        const char* file;
        size_t vertices, faces;
        int16_t width, height;
        uint64_t hash;
    } cases[] = {
        { "armpw.3do", 399, 237, 23, 36, 7522015664242989655ull },
        { "armjeth.3do", 226, 142, 35, 34, 16932884478287351738ull },
        { "corfav.3do", 308, 201, 33, 39, 5688978128019990987ull },
    };
    for (const auto& c : cases) {
        QFile file(QStringLiteral(QUORVANE_SHARED_DATA "/") + c.file);
        // GTEST_SKIP returns from the whole test, so a missing file also skips the cases after it.
        if (!file.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "the shared game files are not there: "
                         << file.fileName().toStdString();
        const QByteArray data = file.readAll();
        // The span borrows the bytes of data, which lives until the end of this iteration, past
        // the read below.
        const std::span<const uint8_t> bytes(
            reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
        const Model3DO model = read3DOModel(bytes);
        EXPECT_TRUE(model.Errors.empty()) << c.file;
        EXPECT_EQ(model.Vertices3D.size(), c.vertices) << c.file;
        EXPECT_EQ(model.Faces3D.size(), c.faces) << c.file;
        classFastWin s = surface();
        const auto image = Draw3DOOutline(model, s);
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->Width, c.width) << c.file;
        EXPECT_EQ(image->Height, c.height) << c.file;
        EXPECT_EQ(fnv1a(image->Pixels), c.hash) << c.file;
    }
}

namespace {

// Writes v little-endian over four existing bytes. at + 4 must not exceed f.size(), because
// operator[] does no bounds check.
void put32(std::vector<uint8_t>& f, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

// A root square with a child triangle that has a child of its own and a sibling.
Object3do smallTree()
{
    Object3do root = flat({ { -2, -1 }, { 2, -1 }, { 2, 2 }, { -2, 2 } }, { { 0, 1, 2, 3 } });
    Object3do child = flat({ { 4, 2 }, { 6, 2 }, { 6, 4 } }, { { 0, 1, 2 } });
    child.children.push_back(flat({ { 1, 1 }, { 2, 2 } }, { { 1, 0 } }));
    root.children = { child, flat({ { -5, 0 } }, { { 0 } }) };
    return root;
}

// The small tree with one header field of one object (0 root, 1 child, 2 grandchild, 3 sibling)
// set to value.
std::vector<uint8_t> damaged(size_t object, size_t field, int32_t value)
{
    auto written = fixture::write3do(smallTree());
    // headers holds the file offset of each object's header, in the order root, child, grandchild,
    // sibling. field is a byte offset within that header.
    put32(written.bytes, written.headers.at(object) + field, value);
    return written.bytes;
}

} // namespace

TEST_F(Model3doOutline, DamagedModelsGiveNoPictureAndReportTheObject)
{
    using namespace fixture;
    const auto tree = write3do(smallTree());
    // Reads the child's primitive array offset out of its header, so the cases below can damage
    // fields of the child's first primitive record.
    const size_t childPrimitives = [&] {
        ByteReader in(tree.bytes);
        in.seek(tree.headers[1] + HeaderPrimitiveArray);
        return size_t(in.i32());
    }();
    auto withPrimitiveField = [&](size_t field, int32_t value) {
        auto f = tree.bytes;
        put32(f, childPrimitives + field, value);
        return f;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        bool message; // a reading failure is reported; a drawing failure is not
    } cases[] = {
        { "empty file", {}, true },
        { "huge vertex count", damaged(1, HeaderVertexCount, 0x7fffffff), true },
        { "vertex count past the data", damaged(0, HeaderVertexCount, 2000), true },
        { "more vertex slots than numbers hold", damaged(2, HeaderVertexCount, 32767), true },
        { "huge primitive count", damaged(1, HeaderPrimitiveCount, 40000), true },
        { "negative vertex array", damaged(0, HeaderVertexArray, -8), true },
        { "primitive array past the end", damaged(3, HeaderPrimitiveArray, 1 << 28), true },
        { "sibling past the end", damaged(1, HeaderSibling, 1 << 20), true },
        { "child inside the last bytes", damaged(1, HeaderChild, int32_t(tree.bytes.size()) - 10),
            true },
        { "huge index count", withPrimitiveField(4, 1 << 30), true },
        { "negative index count", withPrimitiveField(4, -3), true },
        { "index array past the end", withPrimitiveField(12, int32_t(tree.bytes.size())), true },
        { "vertex number past the model",
            write3do(flat({ { 0, 0 }, { 1, 1 } }, { { 0, 1, 7 } })).bytes, false },
        { "negative vertex number", write3do(flat({ { 0, 0 }, { 1, 1 } }, { { 0, -1 } })).bytes,
            false },
        { "vertex beyond the 16-bit range",
            [] {
                // The offset of 3000 added to 30000 gives 33000, which is past the int16 maximum
                // of 32767. This is only found when drawing, so it produces no message.
                Object3do far = flat({ { 0, 0 }, { 30000, 1 } }, { { 0, 1 } });
                far.offset = { 3000, 0, 0 };
                return fixture::write3do(far).bytes;
            }(),
            false },
    };
    for (const auto& c : cases) {
        // A fresh ScriptedUi per case, so the message count below covers this case alone.
        ScriptedUi user;
        classFastWin s = surface();
        EXPECT_FALSE(model3DOImageFromBytes(c.file, s)) << c.what;
        EXPECT_EQ(user.messages().size(), c.message ? 1 : 0) << c.what;
        // This guard keeps lastMessage from being dereferenced when the count check has already
        // failed with no message.
        if (c.message && !user.messages().isEmpty()) {
            EXPECT_EQ(user.lastMessage()->title, ui::ProgramName) << c.what;
            EXPECT_EQ(user.lastMessage()->style, ui::vbOKOnly) << c.what;
        }
    }
}

TEST_F(Model3doOutline, AFailingObjectEndsItsChainWhileItsParentsGoOn)
{
    // The sibling fails: its own chain stops, but the child before it still has its own child
    // read. The grandchild failing as well makes two reports.
    auto file = damaged(3, fixture::HeaderVertexArray, -1);
    Model3DO model = read3DOModel(file);
    ASSERT_EQ(model.Errors.size(), 1u);
    EXPECT_EQ(model.Vertices3D.size(), 4u + 3u + 2u) << "root, child and grandchild";

    const auto written = fixture::write3do(smallTree());
    file = written.bytes;
    put32(file, written.headers[3] + fixture::HeaderVertexArray, -1);
    // The grandchild and the sibling each fail on their own, so each reports once and two messages
    // appear.
    put32(file, written.headers[2] + fixture::HeaderPrimitiveArray, -1);
    ScriptedUi user;
    classFastWin s = surface();
    EXPECT_FALSE(model3DOImageFromBytes(file, s));
    EXPECT_EQ(user.messages().size(), 2);
}

TEST_F(Model3doOutline, LoopingAndEndlesslyNestedModelsStop)
{
    const auto tree = fixture::write3do(smallTree());
    struct Case
    {
        const char* what;
        size_t object, field, target;
    } cases[] = {
        { "sibling is itself", 3, fixture::HeaderSibling, 3 },
        { "sibling leads back to the first child", 3, fixture::HeaderSibling, 1 },
        { "child is its own parent", 1, fixture::HeaderChild, 1 },
        { "grandchild's child is the sibling", 2, fixture::HeaderChild, 3 },
    };
    for (const auto& c : cases) {
        auto file = tree.bytes;
        // Points a link at an existing header's offset. This makes a cycle, or an object that is
        // its own descendant, and the reader must stop with a single error.
        put32(file, tree.headers[c.object] + c.field, int32_t(tree.headers[c.target]));
        const Model3DO model = read3DOModel(file);
        EXPECT_EQ(model.Errors.size(), 1u) << c.what;
    }

    // A chain of 64 nested pieces is read; one more is too deep.
    auto nested = [](int levels) {
        Object3do root = flat({ { 0, 0 } });
        for (int i = 1; i < levels; ++i) {
            Object3do parent = flat({ { double(i), 0 } });
            parent.children.push_back(root);
            root = parent;
        }
        return read3DOModel(fixture::write3do(root).bytes);
    };
    EXPECT_TRUE(nested(64).Errors.empty());
    EXPECT_EQ(nested(65).Errors.size(), 1u);
}

TEST_F(Model3doOutline, EveryTruncationOfAModelFailsCleanly)
{
    const auto file = fixture::write3do(smallTree()).bytes;
    classFastWin s = surface();
    // The whole file must draw first, so each failure below comes from the cut alone.
    ASSERT_TRUE(model3DOImageFromBytes(file, s));
    ScriptedUi user;
    // Every prefix from 0 bytes up to one byte short of the full file is tried. user catches any
    // messages so that no dialog blocks the test.
    for (size_t n = 0; n < file.size(); ++n) {
        const std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(n));
        EXPECT_FALSE(model3DOImageFromBytes(cut, s)) << n;
    }
}
