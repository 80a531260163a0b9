#pragma once
// Keeping the program's resident memory small.

namespace harvanta {

// Hands the memory the allocator holds but the program no longer uses back to
// the system (malloc_trim). Safe on any thread; the outcome is not looked at.
void TrimWorkingSet();

}  // namespace harvanta
