#pragma once
// Counts every heap allocation of the process, through malloc, calloc,
// realloc or any operator new: linking allocation_counter.cpp replaces them
// for the whole binary. Not for the sanitizer build, whose sanitizers bring
// their own allocator.

// Allocations since the process began.
long allocationsSoFar();
