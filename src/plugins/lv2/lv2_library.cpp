/*
 * Opens lilv and suil at run time and fills a table of function pointers for each. The function
 * lists in the header generate both the table members and the bindings here, so the two cannot
 * drift apart. Each library loads on first request and independently of the other.
 */
#include "plugins/lv2/lv2_library.h"

#include <optional>
#include <string>

#include "engine/system/system_library.h"

namespace vantor {

namespace {

template <typename Functions>
struct Loaded {
    template <typename BindAll>
    Loaded(const char* soname, BindAll bindAll) : library(soname) {
        // Bound into a local table first, so a partly filled one is never published.
        Functions f;
        bindAll(library, f);
        if (library.complete()) functions = f;
    }
    SystemLibrary library;
    std::optional<Functions> functions;
};

#define VANTOR_LV2_BIND(prefix, name) library.bind(f.name, #prefix #name);
#define VANTOR_LILV_BIND(name) VANTOR_LV2_BIND(lilv_, name)
#define VANTOR_SUIL_BIND(name) VANTOR_LV2_BIND(suil_, name)

Loaded<LilvLibrary>& loadedLilv() {
    // A function-local static is initialized once, even with several threads; a failed load is not
    // tried again.
    static Loaded<LilvLibrary> once("liblilv-0.so.0", [](SystemLibrary& library, LilvLibrary& f) {
        VANTOR_LILV_FUNCTIONS(VANTOR_LILV_BIND)
    });
    return once;
}

Loaded<SuilLibrary>& loadedSuil() {
    static Loaded<SuilLibrary> once("libsuil-0.so.0", [](SystemLibrary& library, SuilLibrary& f) {
        VANTOR_SUIL_FUNCTIONS(VANTOR_SUIL_BIND)
    });
    return once;
}

} // namespace

const LilvLibrary* lilvLibrary() {
    const auto& l = loadedLilv();
    return l.functions ? &*l.functions : nullptr;
}

const SuilLibrary* suilLibrary() {
    const auto& l = loadedSuil();
    return l.functions ? &*l.functions : nullptr;
}

std::string lv2UnavailableReason() {
    const auto& l = loadedLilv();
    return l.functions ? std::string() : "LV2 is unavailable: " + l.library.error();
}

} // namespace vantor
