// SPDX-License-Identifier: GPL-3.0-or-later
#include "lines/line_store.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rezizeza {
namespace {

// A large store is touched page by page as it fills; huge pages turn hundreds of thousands of
// page faults into a few hundred. Only a hint: where the system has no such pages, nothing.
// The advice covers every page of the block: advice on a part would split its mapping, and
// realloc could then no longer move it by remapping but would copy it, holding it twice.
void adviseHugePages([[maybe_unused]] char* text, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes < 4 * kHugePage) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(text) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(text) + bytes + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

char* LineStore::grow(std::size_t bytes) {
    // Half again as much each time keeps line-by-line appending linear.
    const std::size_t capacity = std::max(bytes, capacity_ + capacity_ / 2);
    char* grown = static_cast<char*>(std::realloc(text_.get(), capacity));
    if (grown == nullptr) throw std::bad_alloc();
    static_cast<void>(text_.release());
    text_.reset(grown);
    capacity_ = capacity;
    adviseHugePages(grown, capacity);
    return grown;
}

}  // namespace rezizeza
