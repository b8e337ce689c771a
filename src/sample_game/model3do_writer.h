// Writes 3D models in the game's 3DO layout: object trees with vertices and primitives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace model3do {

// One object (piece) of a model.
struct Piece
{
    std::array<double, 3> offset { 0, 0, 0 }; // x, y, z from the parent, in pixels
    std::vector<std::array<double, 3>> vertices; // x, y (height), z in pixels
    std::vector<std::vector<int16_t>> primitives; // vertex indexes of each primitive
    int32_t selection = -1; // index of the selection primitive; -1 for none
    std::vector<Piece> children; // the first child, then its siblings in order
    std::string name = "piece";
};

struct WrittenModel
{
    std::vector<uint8_t> bytes;
    std::vector<size_t> headers; // offset of each object's header, in writing order (depth first)
};

// The 16.16 fixed-point value of a coordinate in pixels.
int32_t fixed16(double pixels);

// The whole file, the root object's header at offset 0.
WrittenModel writeModel(const Piece& root);

// Field offsets within an object header.
constexpr size_t HeaderVertexCount = 4;
constexpr size_t HeaderPrimitiveCount = 8;
constexpr size_t HeaderNameOffset = 28;
constexpr size_t HeaderVertexArray = 36;
constexpr size_t HeaderPrimitiveArray = 40;
constexpr size_t HeaderSibling = 44;
constexpr size_t HeaderChild = 48;
// Field offsets within a primitive.
constexpr size_t PrimitiveIndexCount = 4;
constexpr size_t PrimitiveIndexArray = 12;

} // namespace model3do
