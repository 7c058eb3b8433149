// Measures what one audio period of a song costs the Player, period by period, paced like a real
// output: a fresh thread (as a driver's is) asks for each period at its deadline on an absolute
// clock, optionally real-time (--fifo), optionally prepared as the drivers prepare theirs (--prepare:
// the program's code locked, the thread's stack touched). Prints the spread of the costs and the
// worst periods with what happened in them (a line executed, page faults), so that work that varies
// from period to period and first-touch faults show.
// Usage: period_cost SONG [PERIOD] [SECONDS] [--fifo] [--prepare]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/system/realtime_section.h"
#include "engine/song/song.h"
#include "files/song_file.h"

namespace {

struct Period {
    int64_t ns;
    long minorFaults;
    long majorFaults;
    bool line;
    int32_t index;
};

int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void faults(long& minor, long& major) {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    minor = u.ru_minflt;
    major = u.ru_majflt;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool fifo = false, prepare = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fifo") == 0) fifo = true;
        else if (std::strcmp(argv[i], "--prepare") == 0) prepare = true;
        else args.emplace_back(argv[i]);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: period_cost SONG [PERIOD] [SECONDS] [--fifo] [--prepare]\n");
        return 2;
    }
    const int32_t period = args.size() > 1 ? std::atoi(args[1].c_str()) : 64;
    const double seconds = args.size() > 2 ? std::atof(args[2].c_str()) : 20.0;
    vantor::SilentMessages messages;
    vantor::Studio studio(messages);
    studio.buildCatalogue();
    vantor::Song& song = studio.song();
    vantor::Player& player = studio.player();
    if (!vantor::openSong(song, player, args[0])) return 1;
    if (prepare) vantor::lockProgramCode();
    const int32_t rate = song.outputRate();
    const auto count = static_cast<size_t>(seconds * rate / period);
    std::vector<Period> periods(count);
    song.editPosition = 0;
    player.start(0);
    const int64_t periodNs = int64_t(period) * 1000000000 / rate;
    std::thread output([&] {
        if (fifo) {
            sched_param p{};
            p.sched_priority = 5;
            if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) != 0) std::fprintf(stderr, "no SCHED_FIFO here\n");
        }
        if (prepare) vantor::prefaultStack();
        int64_t deadline = nowNs();
        for (size_t i = 0; i < count; ++i) {
            deadline += periodNs;
            const timespec wake{time_t(deadline / 1000000000), long(deadline % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
            long minor0, major0, minor1, major1;
            faults(minor0, major0);
            player.lineChanged = false;
            int32_t n = period;
            const int64_t start = nowNs();
            vantor::Player::work(&player, n);
            const int64_t spent = nowNs() - start;
            faults(minor1, major1);
            periods[i] = {spent, minor1 - minor0, major1 - major0, player.lineChanged, int32_t(i)};
        }
    });
    output.join();
    std::vector<Period> sorted = periods;
    std::sort(sorted.begin(), sorted.end(), [](const Period& a, const Period& b) { return a.ns < b.ns; });
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))].ns / 1000.0; };
    long minor = 0, major = 0, faulted = 0;
    for (const Period& p : periods) {
        minor += p.minorFaults;
        major += p.majorFaults;
        faulted += p.minorFaults + p.majorFaults > 0;
    }
    std::printf("%zu periods of %d frames (%.1f us each)%s%s: median %.1f us, 99%% %.1f, 99.9%% %.1f, max %.1f us; "
                "page faults %ld minor, %ld major in %ld periods\n",
                count, period, periodNs / 1000.0, fifo ? " on SCHED_FIFO" : "", prepare ? ", prepared" : "", at(0.5), at(0.99), at(0.999),
                sorted.back().ns / 1000.0, minor, major, faulted);
    double lineSum = 0, plainSum = 0;
    size_t lines = 0;
    for (const Period& p : periods) (p.line ? lineSum : plainSum) += double(p.ns), lines += p.line;
    if (lines > 0 && lines < count)
        std::printf("mean with a line executed %.1f us (%zu periods), without %.1f us\n", lineSum / lines / 1000.0,
                    lines, plainSum / double(count - lines) / 1000.0);
    std::printf("worst periods (index, us, line, minor/major faults):\n");
    for (size_t k = 0; k < std::min<size_t>(12, sorted.size()); ++k) {
        const Period& p = sorted[sorted.size() - 1 - k];
        std::printf("  %7d %8.1f %s %ld/%ld\n", p.index, p.ns / 1000.0, p.line ? "line" : "    ", p.minorFaults,
                    p.majorFaults);
    }
    return 0;
}
