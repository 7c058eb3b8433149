/*
 * Prints or drops alsa-lib's error reports on standard error, as one atomic flag decides at each
 * report.
 */
#include "audio/alsa_messages.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace vantor {

namespace {

std::atomic<bool> gShown{false};

// Text beyond 511 characters is cut off by vsnprintf; ALSA's wording of err is added only when err
// is nonzero.
void handleAlsaMessage(const char* file, int line, const char*, int err, const char* format, ...) {
    if (!gShown.load(std::memory_order_relaxed)) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "ALSA: %s%s%s (%s:%d)\n", text, err ? ": " : "", err ? snd_strerror(err) : "",
                 file ? file : "?", line);
}

} // namespace

void routeAlsaMessages(bool shown) {
    gShown.store(shown, std::memory_order_relaxed);
    snd_lib_error_set_handler(handleAlsaMessage);
}

} // namespace vantor
