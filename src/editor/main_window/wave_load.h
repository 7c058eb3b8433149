#pragma once
#include <functional>
#include <optional>
#include <string>

#include "editor/main_window/song_window.h"

namespace vantor {

class Configuration;
class Song;
class UndoHistory;

// The sample-open dialog: `request` describes it, `preview` hears every file selected in it.
// Returns the chosen path, or nothing when cancelled.
using SampleDialog = std::function<std::optional<std::string>(const FileDialogRequest& request,
                                                              const std::function<void(const std::string&)>& preview)>;

// The wave "Load" button: the sample-open dialog in the current instrument directory, previewing
// each sample file selected; the chosen file's directory becomes the current one; the preview
// slot is emptied whether or not a file was chosen; a sample file loads into `currentInstrument`
// and `currentLayer`, as an undo step in `history` when one is given. True after a load ("New wave
// loaded").
bool loadWave(Song& song, Configuration& configuration, const SampleDialog& dialog, UndoHistory* history = nullptr);

// The last entry, beyond WAV and IFF, lists the formats read through libsndfile.
constexpr const char* WAVE_FILTER =
    "Wav Files (*.wav)|*.wav|IFF Samples (*.iff)|*.iff|All Files (*.*)|*.*|"
    "FLAC, AIFF and Ogg Vorbis (*.flac;*.aiff;*.aif;*.ogg)|*.flac;*.aiff;*.aif;*.ogg||";

} // namespace vantor
