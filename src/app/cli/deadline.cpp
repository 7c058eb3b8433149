#include "app/cli/deadline.h"

#include <cstdio>
#include <unistd.h>

#include "app/cli/cli_command.h"

namespace vantor::cli {

Deadline::Deadline(std::chrono::milliseconds limit, std::string failure)
    : watcher_([this, limit, failure = std::move(failure)] {
          std::unique_lock lock(mutex_);
          if (met_.wait_for(lock, limit, [this] { return done_; })) return;
          // The stuck call holds the library's state: no destructor or exit handler may run into it.
          std::fprintf(stderr, "\nvantor-cli: %s\n", failure.c_str());
          std::fflush(stderr);
          std::fflush(stdout);
          _exit(EXIT_FAILED);
      }) {}

Deadline::~Deadline() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    met_.notify_one();
    watcher_.join();
}

} // namespace vantor::cli
