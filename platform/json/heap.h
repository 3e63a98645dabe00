#pragma once
// Big documents leave big freed buffers behind in the heap; after a one-off load of one, this
// hands what is free back to the system instead of carrying it for the rest of the run.
namespace el::json {

void ReturnFreeMemory();

}  // namespace el::json
