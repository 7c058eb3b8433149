/*
 * Sends JACK's error and information text to one handler, which a flag can silence.
 */
#include "audio/jack_messages.h"

#include <atomic>
#include <cstdio>

#include "audio/jack_library.h"

namespace vantor {

namespace {
std::atomic<bool> gShown{false};
void printJackMessage(const char* text) {
    if (gShown.load(std::memory_order_relaxed)) std::fprintf(stderr, "JACK: %s\n", text);
}
} // namespace

void routeJackMessages(bool shown) {
    // Set before the handlers are installed, so their first line already follows the new choice.
    gShown.store(shown, std::memory_order_relaxed);
    if (const JackLibrary* jack = jackLibrary()) {
        jack->setErrorFunction(printJackMessage);
        jack->setInfoFunction(printJackMessage);
    }
}

} // namespace vantor
