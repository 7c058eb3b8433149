#pragma once
#include <string>

namespace vantor {

// A shared library loaded with dlopen (RTLD_NOW | RTLD_LOCAL) and closed at destruction. Each object
// holds its own reference: the system counts repeated loads of one library.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { close(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Loads the library at `path`, closing any library held before. Only a path with a '/' is
    // loaded: a bare file name would make the system search its library path. False on failure;
    // `lastError` then says why. With `keepMapped` closing never unmaps the library (RTLD_NODELETE),
    // for libraries whose threads or exit handlers may outlive their objects.
    bool open(const std::string& path, bool keepMapped = false);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

    const std::string& lastError() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace vantor
