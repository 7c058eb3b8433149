#include "audio/jack_server.h"

#include <alsa/asoundlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vantor::test {

namespace {
constexpr int NAMES = 8;

// Takes one of a few server names while the server lives (a lock file per name, let go when the
// process ends however it ends): jackd registers a server under its name in a table of 8 and frees
// the entry only when it stops cleanly or when a server starts under the same name, so servers
// killed under names never used again would fill the table. The lock's descriptor, or -1 when
// every name is taken.
int takeName(int& slot) {
    for (slot = 0; slot < NAMES; ++slot) {
        const std::string path = "/tmp/vantor-test-jack-" + std::to_string(getuid()) + "-" + std::to_string(slot) + ".lock";
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        close(fd);
    }
    return -1;
}
} // namespace

JackServer::JackServer(int rate) {
    int slot = 0;
    nameLock_ = takeName(slot);
    if (nameLock_ < 0) return;
    name_ = "vantor-test-" + std::to_string(slot);
    setup_ = AlsaSetup::fromText("pcm.vantor_jackraw { type jack playback_ports { 0 \"system:playback_1\" "
                                 "1 \"system:playback_2\" } }\n"
                                 "pcm.vantor_jack { type plug slave.pcm \"vantor_jackraw\" }\n");
    if (!setup_ || access("/usr/bin/jackd", X_OK) != 0 ||
        access("/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_jack.so", R_OK) != 0)
        return;
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    const std::string rateText = std::to_string(rate);
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        // A client timeout of 5 s instead of 0.5 s: on a loaded machine a client's handshake may take longer.
        execl("/usr/bin/jackd", "jackd", "-n", name_.c_str(), "--no-realtime", "-t", "5000", "-d", "dummy", "-r",
              rateText.c_str(), "-p", "256", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) return;
    // Ready once the PCM opens; a loaded machine may take a while to start the server.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready_ && std::chrono::steady_clock::now() < deadline) {
        snd_pcm_t* pcm = nullptr;
        if (setup_->openPlayback(&pcm, "vantor_jack", 0) >= 0) {
            snd_pcm_close(pcm);
            ready_ = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

// jackd told to stop while it answers a client's request can stall in its shutdown: after 20 s it
// is killed (its table entry then stays until a server starts under its name).
JackServer::~JackServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (nameLock_ >= 0) close(nameLock_);  // the name is free once its server has ended
}

} // namespace vantor::test
