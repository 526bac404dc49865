#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator counts for itself; its header comes only with some compilers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace VaskelUnified::Testing {

/// The bytes that the program has allocated and not freed.
inline std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

}  // namespace VaskelUnified::Testing
