#pragma once
// Big documents leave big freed buffers behind in the heap; after a one-off load of one, this
// hands what is free back to the system instead of carrying it for the rest of the run.
namespace el::json {

void ReturnFreeMemory();

// Keeps the allocator from holding on to what a burst of loading threads freed: big buffers are
// mapped and unmapped at once instead of raising the thresholds after the first one, and the
// threads share a few heaps. Call before the loading threads start; once per process is enough.
void KeepHeapCompact();

}  // namespace el::json
