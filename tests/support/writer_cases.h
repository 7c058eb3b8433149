#pragma once
#include <functional>
#include <string>

namespace vantor::test {

// A writer of a file the user keeps: writes a whole file at `path` and says whether it succeeded.
// It must write at least 16 bytes. Run in child processes for some cases, so it must not rely on
// state a child cannot share back.
struct WriterUnderTest {
    std::string name;
    std::function<bool(const std::string& path)> write;
};

// Runs the table of targets every writer must handle against one writer: a new file, an existing file
// (replaced with its mode kept), a symbolic link and a dangling one (the file they name is written, the
// link stays), a directory, a FIFO and a device node (root only) (refused, left as they were), a
// read-only file and a read-only directory (refused; as root the case runs in a child as "nobody"), a
// full file system (RLIMIT_FSIZE) and a write killed half-way (the old file kept, and the next save
// removes what the killed one left). No case may leave a temporary file behind.
void checkWriterCases(const WriterUnderTest& writer);

} // namespace vantor::test
