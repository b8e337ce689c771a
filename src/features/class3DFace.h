// The vertices and faces of a 3D model as the outline maker collects them from its object tree.
#pragma once

#include <cstdint>
#include <vector>

class ByteReader;

// One vertex in pixels of model space, the offsets of its object and all the object's ancestors
// added; y is the height.
class class3DVertex
{
public:
    float x = 0;
    float y = 0;
    float Z = 0;
};

// One face: the model-wide numbers of its vertices, in drawing order.
class class3DFace
{
public:
    std::vector<int16_t> VertexList { 0 };

    // The list becomes the single number 0.
    void Initialize();
    // Reads Number 16-bit indexes at the reader's position and keeps each plus Offset. Throws
    // FormatError when the bytes run out or a sum leaves the 16-bit range.
    void LoadVertexes(ByteReader& File, int32_t Number, int32_t Offset);
    void SetVertexes(const std::vector<int16_t>& List);
    void GetVertexes(std::vector<int16_t>& List) const;
};
