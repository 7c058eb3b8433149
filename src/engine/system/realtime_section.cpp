#include "engine/system/realtime_section.h"

#include <alloca.h>
#include <cstdint>
#include <link.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace vantor {

// Not inlined, so the area lies below the caller's frame, where the real-time work's frames go.
__attribute__((noinline)) void prefaultStack(size_t bytes) {
    auto* area = static_cast<volatile char*>(alloca(bytes));
    for (size_t at = 0; at < bytes; at += 4096) area[at] = 0;
    area[bytes - 1] = 0;
}

namespace {
// The main program comes first; its segments that are not writable are its code and constants.
int lockReadOnlySegments(dl_phdr_info* info, size_t, void*) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || (h.p_flags & PF_W) != 0) continue;
        const uintptr_t start = (info->dlpi_addr + h.p_vaddr) & ~(page - 1);
        const uintptr_t end = info->dlpi_addr + h.p_vaddr + h.p_memsz;
        mlock(reinterpret_cast<void*>(start), end - start);  // refused: the pages stay as they are
    }
    return 1;  // the main program only
}
} // namespace

void lockProgramCode() {
    static std::once_flag once;
    std::call_once(once, [] { dl_iterate_phdr(&lockReadOnlySegments, nullptr); });
}

} // namespace vantor
