// Writes small 3DO model files in code for tests, through the model writer of the sample game.
#pragma once

#include "sample_game/model3do_writer.h"

namespace fixture {

using Object3do = model3do::Piece;
using Written3do = model3do::WrittenModel;

using model3do::fixed16;
inline Written3do write3do(const Object3do& root) { return model3do::writeModel(root); }

// Field offsets within an object header, for tests that damage a file.
using model3do::HeaderChild;
using model3do::HeaderPrimitiveArray;
using model3do::HeaderPrimitiveCount;
using model3do::HeaderSibling;
using model3do::HeaderVertexArray;
using model3do::HeaderVertexCount;

} // namespace fixture
