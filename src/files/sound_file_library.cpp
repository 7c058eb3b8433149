/*
 * Opens libsndfile at run time and offers its functions as one table. The first call to either
 * public function does the loading, and later calls reuse the outcome, including a failure.
 */
#include "files/sound_file_library.h"

#include <optional>
#include <string>

#include "engine/system/system_library.h"

namespace vantor {

namespace {

struct Loaded {
    SystemLibrary library{"libsndfile.so.1"};
    std::optional<SoundFileLibrary> functions;

    Loaded() {
        SoundFileLibrary f;
        library.bind(f.openVirtual, "sf_open_virtual");
        library.bind(f.close, "sf_close");
        library.bind(f.readFloat, "sf_readf_float");
        library.bind(f.readShort, "sf_readf_short");
        library.bind(f.command, "sf_command");
        library.bind(f.openFd, "sf_open_fd");
        library.bind(f.writeFloat, "sf_writef_float");
        library.bind(f.errorText, "sf_strerror");
        // The table is kept only when the library reports itself complete, so callers test one
        // pointer and not each function.
        if (library.complete()) functions = f;
    }
};

Loaded& loaded() {
    static Loaded once;
    return once;
}

} // namespace

const SoundFileLibrary* soundFileLibrary() {
    const Loaded& l = loaded();
    return l.functions ? &*l.functions : nullptr;
}

const char* soundFileLibraryError() { return loaded().library.error().c_str(); }

} // namespace vantor
