#pragma once
#include <memory>
#include <string>
#include <sys/types.h>

#include "audio/alsa_setup.h"

namespace vantor::test {

// A private JACK server on its dummy driver (a real-time clock without a sound card), started by
// name and stopped by its process id, with an ALSA configuration whose PCM "vantor_jack" plays into
// it. `available` is false when jackd or ALSA's jack plug-in is missing.
class JackServer {
public:
    explicit JackServer(int rate = 44100);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool available() const { return ready_; }
    pid_t pid() const { return pid_; }
    const AlsaSetup& setup() const { return *setup_; }

private:
    pid_t pid_ = -1;
    int nameLock_ = -1;
    bool ready_ = false;
    std::string name_;
    std::unique_ptr<AlsaSetup> setup_;
};

} // namespace vantor::test
