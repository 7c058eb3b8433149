#include "audio/jack_messages.h"

#include <jack/jack.h>
#include <atomic>
#include <cstdio>

namespace vantor {

namespace {
std::atomic<bool> gShown{false};
void printJackMessage(const char* text) {
    if (gShown.load(std::memory_order_relaxed)) std::fprintf(stderr, "JACK: %s\n", text);
}
} // namespace

void routeJackMessages(bool shown) {
    gShown.store(shown, std::memory_order_relaxed);
    jack_set_error_function(printJackMessage);
    jack_set_info_function(printJackMessage);
}

} // namespace vantor
