// The program's heap offered to the kernel for huge pages.
#pragma once

namespace heap_pages {

// Grows the heap at once by more than a start-up takes and marks that memory for huge pages.
// The archive index and the libraries are many small objects in fresh memory, each 4 KB of it
// a page fault of its own otherwise, and where a page fault costs microseconds (ten under some
// virtual machines) those faults are most of a start-up's time. To be called first thing in
// main, before other threads start. Only a hint: where huge pages are off, or under another
// allocator, nothing changes but the heap's growth in larger steps.
void offerHeapForHugePages();

} // namespace heap_pages
