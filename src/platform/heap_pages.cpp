#include "platform/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace heap_pages {

namespace {

constexpr uintptr_t HugePage = uintptr_t(2) << 20;
// How much the heap grows by whenever it must grow, and so at once now.
constexpr int GrowthStep = 64 << 20;
// Blocks below the allocator's threshold for mapping memory of their own, so that they come from
// the heap; enough of them to use up what the heap has left.
constexpr size_t ProbeBlock = 64 << 10;
constexpr size_t ProbeBlocks = 64;

uintptr_t heapEnd() { return reinterpret_cast<uintptr_t>(::sbrk(0)); }

} // namespace

void offerHeapForHugePages()
{
    ::mallopt(M_TOP_PAD, GrowthStep);
    // Blocks are taken until the heap has to grow, which it then does by the whole step; given
    // back, they leave the step in the heap, which keeps that much free at its top.
    const uintptr_t before = heapEnd();
    std::array<void*, ProbeBlocks> blocks {};
    size_t taken = 0;
    while (taken < blocks.size() && heapEnd() == before)
        blocks[taken++] = std::malloc(ProbeBlock);
    const uintptr_t after = heapEnd();
    for (size_t i = 0; i < taken; ++i)
        std::free(blocks[i]);
    const uintptr_t first = (before + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t last = after & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace heap_pages
