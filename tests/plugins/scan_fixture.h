#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "plugins/library/library_prober.h"

namespace vantor::test {

// A fresh directory per test, removed afterwards.
struct TempDirFixture : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("vantor-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes a file (and its folders) below the directory; returns its path.
    std::string file(const std::string& relative, const std::string& content = "") const {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Copies a built library below the directory under a name; returns its path.
    std::string copy(const std::string& from, const std::string& relative) const {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
        return path.string();
    }
};

// Counts the libraries that reach the inner prober.
class CountingProber final : public LibraryProber {
public:
    explicit CountingProber(LibraryProber& inner) : inner_(&inner) {}
    std::vector<ProbeResult> probe(const std::vector<std::string>& paths) override {
        scanned.insert(scanned.end(), paths.begin(), paths.end());
        return inner_->probe(paths);
    }
    std::vector<std::string> scanned;

private:
    LibraryProber* inner_;
};

} // namespace vantor::test
