#pragma once
#include <string>

namespace vantor {

// A system library that most runs never call, opened by its versioned file name (found as the
// dynamic linker finds the libraries a program is linked with) when first needed rather than at
// start-up. Opened in the constructor, kept for the life of the process (never closed).
class SystemLibrary {
public:
    explicit SystemLibrary(const char* soname);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Sets `f` to the library's function `name`, null (with `error`) when the library is not open
    // or lacks it.
    template <typename Function>
    void bind(Function& f, const char* name) {
        f = reinterpret_cast<Function>(symbol(name));
    }
    // Whether the library is open and every bind so far found its function.
    bool complete() const { return handle_ != nullptr && !missing_; }

    // Why opening or the last bind failed (empty when nothing failed).
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    bool missing_ = false;
    std::string error_;
};

} // namespace vantor
