// Writes 3D models in the game's 3DO layout.
#include "sample_game/model3do_writer.h"

#include "features/model3do_outline.h"
#include "platform/byte_reader.h"

#include <cmath>

namespace model3do {

// Rounds to the nearest 1/65536 pixel: 1.5 pixels gives 98304, -0.25 gives -16384.
int32_t fixed16(double pixels) { return int32_t(std::lround(pixels * 65536.0)); }

namespace {

// Writes the object and its children at the end of out; returns the header's offset.
size_t writeObject(ByteWriter& out, const Piece& o, std::vector<size_t>& headers)
{
    const size_t at = out.size();
    // Recorded before any child is written, so headers comes out in depth-first pre-order.
    headers.push_back(at);
    out.i32(1);
    out.i32(int32_t(o.vertices.size()));
    out.i32(int32_t(o.primitives.size()));
    out.i32(o.selection);
    for (double v : o.offset)
        out.i32(fixed16(v));
    // Pads to the full header size so fields patched later have room; a child or sibling field
    // that is never patched stays zero.
    out.zeros(Object3DHeaderSize - (out.size() - at)); // name, unused, the four offsets

    // Offsets are positions in the whole buffer, since each object is appended after everything
    // before it.
    out.patchU32(at + HeaderNameOffset, uint32_t(out.size()));
    out.fixedString(o.name, o.name.size() + 1);
    out.patchU32(at + HeaderVertexArray, uint32_t(out.size()));
    for (const auto& v : o.vertices) {
        for (double c : v)
            out.i32(fixed16(c));
    }
    const size_t primitives = out.size();
    out.patchU32(at + HeaderPrimitiveArray, uint32_t(primitives));
    // The primitive block is zeroed first so that each primitive's index list can follow it and be
    // pointed to by patching.
    out.zeros(Primitive3DSize * o.primitives.size());
    for (size_t j = 0; j < o.primitives.size(); ++j) {
        const size_t p = primitives + Primitive3DSize * j;
        out.patchU32(p + PrimitiveIndexCount, uint32_t(o.primitives[j].size()));
        out.patchU32(p + PrimitiveIndexArray, uint32_t(out.size()));
        for (int16_t n : o.primitives[j])
            out.i16(n);
    }
    size_t previous = 0;
    for (size_t c = 0; c < o.children.size(); ++c) {
        const size_t child = writeObject(out, o.children[c], headers);
        // The first child hangs from the parent's child field and each later one from the previous
        // sibling's sibling field, forming a chain.
        out.patchU32(c == 0 ? at + HeaderChild : previous + HeaderSibling, uint32_t(child));
        previous = child;
    }
    return at;
}

} // namespace

WrittenModel writeModel(const Piece& root)
{
    ByteWriter out;
    WrittenModel written;
    writeObject(out, root, written.headers);
    written.bytes = out.buffer();
    return written;
}

} // namespace model3do
