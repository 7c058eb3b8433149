// Writes the native block fuzzer's seeds: the block of each example machine and of the probe as
// they save themselves, behind the byte that chooses their library.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "native_block_support.h"
#include "plugins/native/plugin_machine.h"

// Loads each listed library into a fresh machine, saves it, and writes one seed file per library:
// its index as a single byte, then the saved block. The index has to match the order of LIBRARIES,
// because blockOf uses that byte to look the name up again. A failure does not stop the loop; it
// only makes the exit code 1.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    vantor::SilentMessages messages;
    vantor::Studio studio(messages);
    fuzzing::addLibraries(studio.pluginHost());
    bool ok = true;
    for (int i = 0; i < fuzzing::LIBRARY_COUNT; ++i) {
        vantor::PluginMachine machine(studio.song(), studio.pluginHost());
        const std::string path = studio.pluginHost().pathMap().find(fuzzing::LIBRARIES[i], vantor::PluginKind::Native);
        vantor::FileStream out;
        out.createMemory();
        ok = machine.loadLibrary(path) && machine.SaveData(out, {}) && ok;
        std::vector<uint8_t> seed{uint8_t(i)};
        const auto& bytes = out.written();
        // The name field is dropped because blockOf puts it back: a seed starting with byte 2 gets
        // the name ensemble_chorus.so in front of the rest.
        if (bytes.size() > vantor::NATIVE_LIBRARY_NAME_SIZE)
            seed.insert(seed.end(), bytes.begin() + vantor::NATIVE_LIBRARY_NAME_SIZE, bytes.end());
        std::ofstream file(dir / (std::string(fuzzing::LIBRARIES[i]) + ".block"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
        ok = bool(file) && ok;
    }
    if (!ok) std::fprintf(stderr, "write_native_block_seeds: could not write the seeds into %s\n", argv[1]);
    return ok ? 0 : 1;
}
