// Writes small 3DO model files in code for tests: object trees with vertices and primitives.
#include "support/model3do_fixture.h"

#include "platform/byte_reader.h"

#include <cmath>

namespace fixture {

int32_t fixed16(double pixels) { return int32_t(std::lround(pixels * 65536.0)); }

namespace {

// Writes the object and its children at the end of out; returns the header's offset.
size_t writeObject(ByteWriter& out, const Object3do& o, std::vector<size_t>& headers)
{
    const size_t at = out.size();
    headers.push_back(at);
    out.i32(1);
    out.i32(int32_t(o.vertices.size()));
    out.i32(int32_t(o.primitives.size()));
    out.i32(o.selection);
    for (double v : o.offset)
        out.i32(fixed16(v));
    out.zeros(4 * 8); // name, unused, the four offsets: patched below

    out.patchU32(at + 28, uint32_t(out.size()));
    out.fixedString("piece", 6);
    out.patchU32(at + HeaderVertexArray, uint32_t(out.size()));
    for (const auto& v : o.vertices) {
        for (double c : v)
            out.i32(fixed16(c));
    }
    const size_t primitives = out.size();
    out.patchU32(at + HeaderPrimitiveArray, uint32_t(primitives));
    out.zeros(32 * o.primitives.size());
    for (size_t j = 0; j < o.primitives.size(); ++j) {
        out.patchU32(primitives + 32 * j + 4, uint32_t(o.primitives[j].size()));
        out.patchU32(primitives + 32 * j + 12, uint32_t(out.size()));
        for (int16_t n : o.primitives[j])
            out.i16(n);
    }
    size_t previous = 0;
    for (size_t c = 0; c < o.children.size(); ++c) {
        const size_t child = writeObject(out, o.children[c], headers);
        out.patchU32(c == 0 ? at + HeaderChild : previous + HeaderSibling, uint32_t(child));
        previous = child;
    }
    return at;
}

} // namespace

Written3do write3do(const Object3do& root)
{
    ByteWriter out;
    Written3do written;
    writeObject(out, root, written.headers);
    written.bytes = out.buffer();
    return written;
}

} // namespace fixture
