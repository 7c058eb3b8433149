/*
 * Carries out the `wave` command, which loads a sample file into layer 0 of one instrument and
 * saves the song. The instrument number and the kind of sample file are checked first, so a
 * mistake there ends the command before the song is opened. The load fills a report that supplies
 * the reason for a failure and, after saving, the sample's own rate for a notice.
 */
#include <cstdio>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/missing_plugins.h"
#include "engine/song/song.h"
#include "files/sample_preview.h"
#include "files/song_file.h"

namespace vantor::cli {

namespace {

int runWave(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(WAVE_COMMAND, args, {}, 3, a, {"--verbose", ALLOW_MISSING})) return EXIT_USAGE;
    const std::string& songPath = a.positional[0];
    const std::string& samplePath = a.positional[2];
    int64_t instrument = -1;
    // The preview slot is the open dialog's, not the song's.
    if (!parseNumber(a.positional[1], instrument) || instrument < 0 || instrument >= PREVIEW_INSTRUMENT) {
        reportError("INSTRUMENT must be 0.." + std::to_string(PREVIEW_INSTRUMENT - 1));
        return EXIT_USAGE;
    }
    // An unsupported kind of file returns the failure status, unlike a bad instrument number,
    // which counts as wrong usage.
    if (sampleFileKind(samplePath) == SampleFileKind::Other) {
        reportError(samplePath + ": only .wav, .iff, .flac, .aiff, .aif and .ogg files are loaded");
        return EXIT_FAILED;
    }

    EditedSong edited(a.has("--verbose"));
    if (const int status = edited.open(songPath, a.has(ALLOW_MISSING)); status != EXIT_OK) return status;
    Song& song = edited.song();
    SampleLoadReport report;
    // The reason may be empty even on failure; the message then ends after the file name.
    if (!loadWaveCommand(song, static_cast<int32_t>(instrument), 0, samplePath, &report)) {
        reportError("no wave loaded from " + samplePath + (report.reason.empty() ? "" : ": " + report.reason));
        return EXIT_FAILED;
    }
    if (!edited.save()) return EXIT_FAILED;
    // Printed only once the song is saved. The rate notice below is left out when the report holds
    // rate 0; a 48000 Hz sample gets it and plays at 44100/48000, about 0.92 of its speed.
    std::printf("New wave loaded\n");
    // Every layer plays as 44100 Hz: a sample made at another rate sounds higher or lower.
    if (report.sampleRate != 0 && report.sampleRate != SAMPLER_LAYER_RATE)
        std::printf("sample rate %u Hz; it plays at %u Hz\n", report.sampleRate, SAMPLER_LAYER_RATE);
    // Output that can't be written, as on a full disk, gives the failure status although the song
    // is already saved.
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand WAVE_COMMAND{
    "wave", "SONG.vnt INSTRUMENT FILE [--allow-missing] [--verbose]",
    "Load a WAV, IFF, FLAC, AIFF or Ogg Vorbis sample into layer 0 of an instrument and save the song.",
    "INSTRUMENT is 0..253. FILE is loaded as the studio's wave \"Load\" command loads it: by its\n"
    "extension (.wav, .iff, .flac, .aiff, .aif or .ogg, in any case), naming the instrument after the\n"
    "file. The song is saved in place only when the sample loaded; otherwise it is left as it was. A\n"
    "sample made at another rate than 44100 Hz is said so: every layer plays at 44100 Hz. A song that\n"
    "needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its missing\n"
    "machines are saved as they were stored. --verbose also shows the song's title, credits and comments.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.",
    runWave};

} // namespace vantor::cli
