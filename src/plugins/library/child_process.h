#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

// How one short-lived child process ended.
struct ChildOutcome {
    enum class Kind { Exited, Signalled, TimedOut, NotStarted };
    Kind kind = Kind::NotStarted;
    int code = 0;                 // the exit status, or the signal that ended it
    std::vector<uint8_t> output;  // its standard output, at most the output limit
    bool outputCut = false;       // it wrote more than the limit
};

// Runs each command line (argv[0] is the program's path; no shell is involved) as a child process
// with standard input and error on /dev/null, at most `parallel` at a time. A child still running
// after `timeLimit` is killed with its process group. One outcome per command, in order.
// User-interface thread; blocks until every child has ended.
std::vector<ChildOutcome> runChildren(const std::vector<std::vector<std::string>>& commands, int parallel,
                                      std::chrono::milliseconds timeLimit, size_t outputLimit);

} // namespace vantor
