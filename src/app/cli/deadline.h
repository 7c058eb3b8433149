#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vantor::cli {

// Ends the process with status 1 and `failure` on standard error unless this goes within `limit`:
// for a call into a library that may never return, such as a request to a JACK server that stopped
// while answering it (the server then neither answers nor closes the connection).
class Deadline {
public:
    Deadline(std::chrono::milliseconds limit, std::string failure);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable met_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace vantor::cli
