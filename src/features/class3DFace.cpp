// The vertices and faces of a 3D model as the outline maker collects them from its object tree.
#include "features/class3DFace.h"

#include "platform/byte_reader.h"

#include <limits>

void class3DFace::Initialize() { VertexList.assign(1, 0); }

void class3DFace::LoadVertexes(ByteReader& File, int32_t Number, int32_t Offset)
{
    if (Number < 0)
        throw FormatError("negative vertex index count", File.pos());
    File.need(size_t(Number) * 2);
    std::vector<int16_t> list(static_cast<size_t>(Number));
    for (auto& v : list) {
        const int32_t n = int32_t(File.i16()) + Offset;
        if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
            throw FormatError("vertex number out of range", File.pos() - 2);
        v = int16_t(n);
    }
    VertexList = std::move(list);
}

void class3DFace::SetVertexes(const std::vector<int16_t>& List) { VertexList = List; }

void class3DFace::GetVertexes(std::vector<int16_t>& List) const { List = VertexList; }
