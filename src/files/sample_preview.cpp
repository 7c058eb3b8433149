/*
 * Chooses a loader by file extension, both for auditioning files in the preview slot and for
 * loading one into a chosen layer. SamplePreview::select stops the running preview, loads the new
 * file into layer 0 of PREVIEW_INSTRUMENT and starts it. loadWaveCommand empties that slot first
 * and then loads into the target layer.
 */
#include "files/sample_preview.h"

#include <cctype>
#include <mutex>

#include "engine/song/song.h"
#include "files/iff_loader.h"
#include "files/sound_file_loader.h"
#include "files/wav_loader.h"

namespace vantor {

SampleFileKind sampleFileKind(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // The dot is sought in the name alone, so "kit.wav/take1" has no extension and is Other.
    if (dot == std::string_view::npos) return SampleFileKind::Other;
    std::string extension(name.substr(dot + 1));
    // tolower needs a value in the unsigned char range; a negative char from a non-ASCII name
    // would be undefined behaviour.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "wav") return SampleFileKind::Wav;
    if (extension == "iff") return SampleFileKind::Iff;
    if (extension == "flac" || extension == "aiff" || extension == "aif" || extension == "ogg")
        return SampleFileKind::SoundFile;
    return SampleFileKind::Other;
}

bool loadSampleOfKind(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleFileKind kind,
                      SampleLoadReport* report) {
    switch (kind) {
    case SampleFileKind::Wav: return loadWav(song, instrument, layer, path, report);
    case SampleFileKind::Iff: return loadIff(song, instrument, layer, path, report);
    case SampleFileKind::SoundFile: return loadSoundFile(song, instrument, layer, path, report);
    case SampleFileKind::Other: break;
    }
    return false;
}

void stopPreview(Song& song) {
    std::lock_guard guard(song.songLock);
    song.previewPlaying = false;
}

void releasePreviewSlot(Song& song) {
    if (song.instruments[PREVIEW_INSTRUMENT].layers[0].length == 0) return;
    // Playing ends before the layer is emptied; each of the two calls takes songLock for itself.
    stopPreview(song);
    replaceLayer(song, PREVIEW_INSTRUMENT, 0, WaveLayer{});
}

void SamplePreview::select(const std::string& path) {
    if (song_.previewPlaying) stopPreview(song_);
    const SampleFileKind kind = sampleFileKind(path);
    if (kind == SampleFileKind::Other || path == lastPreviewPath_) return;
    // Remembered before the load, so a file that fails is not tried again while it stays the last
    // one.
    lastPreviewPath_ = path;
    if (loadSampleOfKind(song_, PREVIEW_INSTRUMENT, 0, path, kind)) song_.startPreview();
}

bool loadWaveCommand(Song& song, int32_t instrument, int32_t layer, const std::string& path,
                     SampleLoadReport* report) {
    releasePreviewSlot(song);
    return loadSampleOfKind(song, instrument, layer, path, sampleFileKind(path), report);
}

} // namespace vantor
