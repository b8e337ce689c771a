// Writes small 3DO model files in code for tests: object trees with vertices and primitives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixture {

struct Object3do
{
    std::array<double, 3> offset { 0, 0, 0 }; // x, y, z from the parent, in pixels
    std::vector<std::array<double, 3>> vertices; // x, y (height), z in pixels
    std::vector<std::vector<int16_t>> primitives; // vertex indexes of each primitive
    int32_t selection = -1; // index of the selection primitive; -1 for none
    std::vector<Object3do> children; // the first child, then its siblings in order
};

struct Written3do
{
    std::vector<uint8_t> bytes;
    std::vector<size_t> headers; // offset of each object's header, in writing order (depth first)
};

// The 16.16 fixed-point value of a coordinate in pixels.
int32_t fixed16(double pixels);

Written3do write3do(const Object3do& root);

// Field offsets within an object header, for tests that damage a file.
constexpr size_t HeaderVertexCount = 4;
constexpr size_t HeaderPrimitiveCount = 8;
constexpr size_t HeaderVertexArray = 36;
constexpr size_t HeaderPrimitiveArray = 40;
constexpr size_t HeaderSibling = 44;
constexpr size_t HeaderChild = 48;

} // namespace fixture
