/*
 * Runs the sample-open dialog and loads the chosen file into the current instrument and layer.
 * Configuration supplies the starting folder and receives the chosen one; a SamplePreview lives
 * through the dialog and gets each path the dialog reports.
 */
#include "editor/main_window/wave_load.h"

#include "config/configuration.h"
#include "config/default_directories.h"
#include "editor/instruments/instrument_change.h"
#include "editor/undo/undo_step.h"
#include "engine/song/song.h"
#include "files/sample_preview.h"

namespace vantor {

bool loadWave(Song& song, Configuration& configuration, const SampleDialog& dialog, UndoHistory* history) {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = WAVE_FILTER;
    request.defaultExtension = "wav";
    // The dialog starts in the instrument folder, made when missing (else it would open in the
    // working directory).
    request.directory = configuration.useCurrentDirectory(Configuration::INSTRUMENTS);
    if (!request.directory.empty()) ensureDirectory(request.directory);
    SamplePreview preview(song);
    const std::optional<std::string> chosen =
        dialog(request, [&preview](const std::string& path) { preview.select(path); });
    // Cancelling leaves before the undo step is opened, so it adds nothing to the history and
    // keeps the remembered folder.
    if (!chosen) {
        releasePreviewSlot(song);
        return false;
    }
    // "/snd/kick.wav" stores "/snd"; a bare file name has no folder to store.
    const size_t slash = chosen->find_last_of('/');
    if (slash != std::string::npos) configuration.setCurrentDirectory(Configuration::INSTRUMENTS, chosen->substr(0, slash));
    UndoStep step(history, "Load Wave");
    // Recorded before the load, while the instrument still has its old content.
    step.record<InstrumentChange>(song, song.currentInstrument, song.currentLayer, 1);
    return loadWaveCommand(song, song.currentInstrument, song.currentLayer, *chosen);
}

} // namespace vantor
