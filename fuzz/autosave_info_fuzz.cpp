// The autosave info reader over arbitrary bytes: what it keeps must survive being written and read
// again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/autosave/autosave_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::AutosaveInfo first;
    if (!vantor::parseAutosaveInfo(std::string_view(reinterpret_cast<const char*>(data), size), first)) return 0;
    vantor::AutosaveInfo second;
    if (!vantor::parseAutosaveInfo(vantor::formatAutosaveInfo(first), second) || !(first == second)) std::abort();
    return 0;
}
