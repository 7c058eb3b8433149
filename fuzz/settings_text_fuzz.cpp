// The settings text reader over arbitrary bytes: it must never fail, and what it keeps must survive
// being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::SettingsSections first;
    vantor::parseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), first);
    vantor::SettingsSections second;
    vantor::parseSettingsText(vantor::formatSettingsText(first), second);
    if (!(first == second)) std::abort();
    return 0;
}
