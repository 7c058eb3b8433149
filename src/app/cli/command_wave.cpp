#include <cstdio>

#include "app/cli/cli_command.h"
#include "app/cli/stderr_messages.h"
#include "app/core/studio.h"
#include "engine/song.h"
#include "files/sample_preview.h"
#include "files/song_file.h"

namespace vantor::cli {

namespace {

int runWave(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(WAVE_COMMAND, args, {}, 3, a)) return EXIT_USAGE;
    const std::string& songPath = a.positional[0];
    const std::string& samplePath = a.positional[2];
    int64_t instrument = -1;
    // The preview slot is the open dialog's, not the song's.
    if (!parseNumber(a.positional[1], instrument) || instrument < 0 || instrument >= PREVIEW_INSTRUMENT) {
        reportError("INSTRUMENT must be 0.." + std::to_string(PREVIEW_INSTRUMENT - 1));
        return EXIT_USAGE;
    }
    if (sampleFileKind(samplePath) == SampleFileKind::Other) {
        reportError(samplePath + ": only .wav and .iff files are loaded");
        return EXIT_FAILED;
    }

    StderrMessages messages;
    Studio studio(messages);
    studio.buildCatalogue();  // songs load only the plug-ins it found
    Song& song = studio.song();
    if (!openSong(song, studio.player(), songPath)) return EXIT_FAILED;
    if (!loadWaveCommand(song, static_cast<int32_t>(instrument), 0, samplePath)) {
        reportError("no wave loaded from " + samplePath);
        return EXIT_FAILED;
    }
    if (!saveSong(song, songPath)) return EXIT_FAILED;
    std::printf("New wave loaded\n");
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand WAVE_COMMAND{
    "wave", "SONG.vnt INSTRUMENT FILE", "Load a WAV or IFF sample into layer 0 of an instrument and save the song.",
    "INSTRUMENT is 0..253. FILE is loaded as the studio's wave \"Load\" command loads it: by its\n"
    "extension (.wav or .iff, in any case), naming the instrument as that command does. The song is\n"
    "saved only when the sample loaded; otherwise it is left as it was.",
    runWave};

} // namespace vantor::cli
