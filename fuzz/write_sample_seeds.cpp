// Writes the loader tests' small WAV and IFF files into seed folders for the sample fuzzers.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/sample_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_sample_seeds WAV_DIR IFF_DIR\n");
        return 2;
    }
    auto write = [](const std::filesystem::path& dir, const auto& seeds) {
        std::filesystem::create_directories(dir);
        for (const auto& [name, bytes] : seeds)
            std::ofstream(dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(argv[1], vantor::test::wavSeeds());
    write(argv[2], vantor::test::iffSeeds());
    return 0;
}
