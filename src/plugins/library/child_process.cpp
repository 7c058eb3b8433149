/*
 * Runs commands as child processes and collects their output from one loop on the calling thread.
 * Each round fills the free places with new children, waits briefly for output, drains every pipe,
 * looks for exits without blocking, and finishes the children that are done. A child's pipe and
 * its exit are followed separately, since either can end first. Outcomes are stored by command
 * index, so the order in which children end does not matter.
 */
#include "plugins/library/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantor {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto POLL_STEP = std::chrono::milliseconds(10);  // how often exits are looked for

struct Running {
    // Position in both `commands` and `outcomes`.
    size_t index = 0;
    pid_t pid = -1;
    // It is -1 once closed, which `drain`, `finish` and the polling loop test.
    int pipe = -1;  // read end of the child's standard output
    Clock::time_point deadline;
    bool exited = false;
    int status = 0;
};

// Starts one child and fills in its pid and pipe; on false no pipe end stays open. The parent
// closes its copy of the write end after spawning, because while it held one the read end would
// never report end of file.
bool spawnChild(const std::vector<std::string>& command, Running& run) {
    if (command.empty()) return false;
    int fds[2];
    // Close-on-exec keeps both ends out of any other program this process starts meanwhile.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate does not inherit close-on-exec, so standard output stays open in the new
    // program.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Closes every descriptor from 3 up, so that the child inherits none of this process's other
    // open files.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own process group, so that a kill reaches whatever it started; default signal handling.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    // The pointers lead into `command`, which outlives the spawn call.
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The path is used as given, without a PATH search. The error is the return value, not errno.
    const int error = posix_spawn(&run.pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        return false;
    }
    // Only the read end becomes non-blocking, so that `drain` can return when the pipe is empty.
    // The child's own writes still block on a full pipe, which is why it must be drained while the
    // child runs.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    run.pipe = fds[0];
    return true;
}

// Reads what the pipe holds now; closes it at its end or when the child wrote too much.
void drain(Running& run, ChildOutcome& outcome, size_t limit) {
    uint8_t buffer[4096];
    while (run.pipe >= 0) {
        const ssize_t n = ::read(run.pipe, buffer, sizeof buffer);
        if (n > 0) {
            // With a limit of 5000 and two full reads of 4096, the second has room for 904 bytes,
            // and the output is marked as cut. Output of exactly the limit is not marked.
            const size_t room = limit - std::min(limit, outcome.output.size());
            outcome.output.insert(outcome.output.end(), buffer, buffer + std::min(room, static_cast<size_t>(n)));
            if (static_cast<size_t>(n) > room) outcome.outputCut = true;
            if (!outcome.outputCut) continue;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        ::close(run.pipe);
        run.pipe = -1;
    }
}

// Ends the bookkeeping for one child, killing what still runs. A child that exited itself keeps
// its exit status or signal even when a process it started held the pipe until the deadline; only
// one that had not exited counts as TimedOut.
void finish(Running& run, ChildOutcome& outcome) {
    if (!run.exited || run.pipe >= 0) kill(-run.pid, SIGKILL);  // it, or what it left holding the pipe
    if (!run.exited) {
        // Reaches the child even if it moved itself to another process group.
        kill(run.pid, SIGKILL);
        // Waits for the killed child so that no zombie remains, and starts again when a signal
        // interrupts the wait.
        while (waitpid(run.pid, &run.status, 0) < 0 && errno == EINTR) {}
        outcome.kind = ChildOutcome::Kind::TimedOut;
    } else if (WIFSIGNALED(run.status)) {
        outcome.kind = ChildOutcome::Kind::Signalled;
        outcome.code = WTERMSIG(run.status);
    } else {
        outcome.kind = ChildOutcome::Kind::Exited;
        outcome.code = WEXITSTATUS(run.status);
    }
    if (run.pipe >= 0) ::close(run.pipe);
    run.pipe = -1;
}
} // namespace

std::vector<ChildOutcome> runChildren(const std::vector<std::vector<std::string>>& commands, int parallel,
                                      std::chrono::milliseconds timeLimit, size_t outputLimit) {
    std::vector<ChildOutcome> outcomes(commands.size());
    std::vector<Running> running;
    size_t next = 0;
    // At least one place, since with none no child would start and the loop would never end.
    const size_t width = static_cast<size_t>(std::max(parallel, 1));
    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && running.size() < width) {
            Running run;
            run.index = next;
            run.deadline = Clock::now() + timeLimit;
            if (spawnChild(commands[next], run)) running.push_back(run);  // else stays NotStarted
            ++next;
        }
        // Empty here means that the last commands all failed to start, so the outer loop ends.
        if (running.empty()) continue;

        std::vector<pollfd> polls;
        for (const Running& r : running)
            if (r.pipe >= 0) polls.push_back({r.pipe, POLLIN, 0});
        // Wait at most 10 ms, or less if a deadline is nearer: with 4 ms left it waits 4, and a
        // deadline already past gives 0 instead of a negative value, which poll would take as no
        // limit.
        auto wait = POLL_STEP;
        for (const Running& r : running)
            wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(r.deadline - Clock::now()));
        poll(polls.data(), polls.size(), static_cast<int>(std::max<int64_t>(wait.count(), 0)));

        const auto now = Clock::now();
        for (size_t i = 0; i < running.size();) {
            Running& r = running[i];
            ChildOutcome& outcome = outcomes[r.index];
            drain(r, outcome, outputLimit);
            if (!r.exited && waitpid(r.pid, &r.status, WNOHANG) == r.pid) r.exited = true;
            if (r.exited) drain(r, outcome, outputLimit);  // what it wrote just before it ended
            // Done once it has ended and its pipe is closed (something it started may hold the pipe
            // open: that gets until the deadline), or when out of time.
            const bool done = r.exited ? r.pipe < 0 || now >= r.deadline : now >= r.deadline;
            if (done) {
                finish(r, outcome);
                // The next child moves into position `i`, so the index stays; `r` must not be used
                // after this.
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    return outcomes;
}

} // namespace vantor
