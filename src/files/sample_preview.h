#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "files/sample_loading.h"

namespace vantor {

class Song;

enum class SampleFileKind { Other, Wav, Iff, SoundFile };

// The loader a sample file's extension selects, compared in lower case: "wav", "iff", or one of the
// formats read through libsndfile: "flac", "aiff", "aif", "ogg".
SampleFileKind sampleFileKind(std::string_view path);
// Loads through the loader of that kind; false for any other extension.
bool loadSampleOfKind(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleFileKind kind,
                      SampleLoadReport* report = nullptr);

// Ends the preview: clears `previewPlaying` under songLock, so no mixPreview runs once this returns.
void stopPreview(Song& song);
// Stops the preview and empties the preview slot's layer 0 when it holds data.
void releasePreviewSlot(Song& song);

// The preview of the sample-open dialog, without the dialog: each newly selected sample file is
// loaded into the preview slot and played once. User-interface thread.
class SamplePreview {
public:
    explicit SamplePreview(Song& song) : song_(song) {}

    // On every change of the selected file name. Selecting the same file again does not replay it.
    void select(const std::string& path);
    const std::string& lastPreviewPath() const { return lastPreviewPath_; }

private:
    Song& song_;
    std::string lastPreviewPath_;
};

// The wave "Load" command once the dialog has given a path: releases the preview slot, then loads the
// file by its extension into the given layer. True after a successful load ("New wave loaded").
bool loadWaveCommand(Song& song, int32_t instrument, int32_t layer, const std::string& path,
                     SampleLoadReport* report = nullptr);

} // namespace vantor
