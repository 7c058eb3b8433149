/*
 * Opens a library with its symbols resolved at once and looks functions up in it, keeping the
 * loader's explanation when either step fails.
 */
#include "engine/system/system_library.h"

#include <dlfcn.h>

namespace vantor {

SystemLibrary::SystemLibrary(const char* soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string("cannot open ") + soname;
    }
}

void* SystemLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    // Clears any older error, so the text read below belongs to this lookup.
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        missing_ = true;
        const char* why = dlerror();
        error_ = why ? why : std::string("no symbol ") + name;
    }
    return address;
}

} // namespace vantor
