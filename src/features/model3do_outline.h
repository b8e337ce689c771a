// Turns a 3D model of the game (a 3DO file) into a flat feature picture: the top view of every
// face's edges, one pixel wide in palette index 0, on a transparent background.
#pragma once

#include "features/class3DFace.h"
#include "features/feature_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class classFastWin;

// Size of an object header, a vertex and a primitive, in bytes.
constexpr size_t Object3DHeaderSize = 52;
constexpr size_t Vertex3DSize = 12;
constexpr size_t Primitive3DSize = 32;

// Vertex numbers are 16-bit: no model holds more vertex slots than this.
constexpr int32_t MaxVertexSlots = 32768;
constexpr int32_t MaxObjectPrimitives = 32768;
// No real model nests its pieces this deep; a deeper tree is taken as damage.
constexpr int32_t MaxObjectDepth = 64;
// Caps on what a damaged file can make the reader hold, far above any real model.
constexpr size_t MaxFaceSlots = 1 << 18;
constexpr size_t MaxVertexNumbers = 1 << 20;

// The 52-byte header of one object (one piece) of the model.
struct Object3DHeader
{
    int32_t Version = 0;
    int32_t Vertices = 0;
    int32_t Primitives = 0;
    int32_t SelectionPrimitive = 0; // index of the primitive that is not part of the picture
    int32_t X = 0; // offset from the parent object, 16.16 fixed point
    int32_t Y = 0;
    int32_t Z = 0;
    int32_t NameOffset = 0;
    int32_t Unused = 0;
    int32_t VertexArrayOffset = 0;
    int32_t PrimitiveArrayOffset = 0;
    int32_t SiblingOffset = 0; // 0 or less: none
    int32_t ChildOffset = 0; // 0 or less: none
};

// What a read of the object tree leaves behind: the model-wide vertex and face lists (each starts
// with one empty slot) and the description of every object that could not be read.
struct Model3DO
{
    std::vector<class3DVertex> Vertices3D;
    std::vector<class3DFace> Faces3D;
    // Slot 0 of the faces holds the root object's first primitive (not an empty slot).
    bool FirstFaceRead = false;
    std::vector<std::string> Errors;
    size_t VertexNumbersRead = 0;
};

// Reads the object whose header is at offset, then its sibling chain and its children, into the
// model; VBase and FBase are the next free slots and grow as objects are read. An object that
// cannot be read adds its description to Errors and ends its own chain and children.
void Read3DOObject(Model3DO& model, ByteReader& File, size_t offset, float PX, float PY, float PZ,
    int32_t& VBase, int32_t& FBase);

// The whole tree of a model file into fresh lists.
Model3DO read3DOModel(std::span<const uint8_t> data);

// Draws the outline of the model on the top-left corner of the surface and takes it back as the
// picture; the picture is cut to the surface's size. Nothing when a vertex lies beyond the 16-bit
// range or a face names a vertex the model does not have. The hot spot is left at 0, 0.
std::optional<FeatureImage> Draw3DOOutline(const Model3DO& model, classFastWin& surface);
