/*
 * Advises Linux to use large pages for the whole pages inside a big block.
 */
#include "platform/memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void AdviseLargeBlock(void *data, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Below one large page (2 MB) there is nothing to gain.
    constexpr std::size_t kWorthIt = std::size_t(2) << 20;
    if (!data || size < kWorthIt)
        return;
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start. Rounding inward leaves neighbouring memory alone: with
    // 4096-byte pages, 0x1010 becomes 0x2000.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}
