/*
 * Goes through the machine slots for kept blocks that name a plug-in, and counts them to decide
 * whether a command may go on with the song.
 */
#include "app/cli/missing_plugins.h"

#include <cstdio>

#include "app/cli/cli_command.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "machines/dummy.h"

namespace vantor::cli {

bool acceptMissingPlugins(const Song& song, bool allowed) {
    int missing = 0;
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        const KeptBlock* kept = keptBlockOf(song.machine(slot));
        if (!kept || !kept->namesPlugin()) continue;
        ++missing;
        // One line per machine is printed before the closing message, so the user sees the whole
        // list at once; with allowed set, nothing is printed.
        if (!allowed)
            std::fprintf(stderr, "vantor-cli: machine %d \"%s\": %s\n", slot, std::string(textOf(song.machine(slot)->name)).c_str(),
                         kept->missingText().c_str());
    }
    if (missing == 0 || allowed) return true;
    reportError("the song needs " + std::string(missing == 1 ? "a plug-in that is" : "plug-ins that are") +
                " missing; " + ALLOW_MISSING +
                " goes on with the song as it is (each missing machine passes its input through)");
    return false;
}

} // namespace vantor::cli
