/*
 * Owns one dlopen handle and passes it on when moved, so that each successful load is closed once.
 */
#include "plugins/library/dynamic_library.h"

#include <dlfcn.h>

namespace vantor {

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    // Moving an object to itself would otherwise close its own library.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

bool DynamicLibrary::open(const std::string& path, bool keepMapped) {
    close();
    error_.clear();
    if (path.find('/') == std::string::npos) {
        error_ = "not a path: " + path;
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (keepMapped ? RTLD_NODELETE : 0));
    if (!handle_) {
        // Fetch the text once: dlerror clears it on reading.
        const char* why = dlerror();
        error_ = why ? why : "dlopen failed";
    }
    return handle_ != nullptr;
}

void DynamicLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::symbol(const char* name) const {
    if (!handle_) return nullptr;
    // Drops an older error, so that a later dlerror speaks of this look-up.
    dlerror();
    return dlsym(handle_, name);
}

} // namespace vantor
