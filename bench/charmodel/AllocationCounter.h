#pragma once

// Heap allocations since the start: every malloc, calloc and realloc of the
// process (operator new and SDL included), counted by this benchmark's own
// definitions of them in front of the C library's allocator.
long AllocationCount();
