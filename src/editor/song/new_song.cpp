/*
 * Builds the song that New starts from: the saved template, or a small song with one Sampler wired
 * to the Master. makeTemplateSong() falls through to makeStarterSong() when the path is empty, is
 * no regular file, cannot be opened or does not read.
 */
#include "editor/song/new_song.h"

#include <filesystem>

#include "engine/disk/file_stream.h"
#include "engine/song/machine_type.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "files/song_format.h"

namespace vantor {

void makeStarterSong(Song& song) {
    song.newSong();
    if (!song.createMachine(MACHINE_SAMPLER, STARTER_SAMPLER_X, STARTER_SAMPLER_Y, nullptr)) return;
    // The new machine's slot is taken from the selection that createMachine() leaves behind.
    const int32_t sampler = song.editing.selectedMachine;
    std::lock_guard guard(song.songLock);
    song.generatorBus[0] = static_cast<uint8_t>(sampler);
    song.connect(sampler, 0);
}

void makeTemplateSong(Song& song, const std::string& templatePath) {
    std::error_code error;
    // With an error_code the check does not throw on a file system error; it counts as having no
    // template.
    if (!templatePath.empty() && std::filesystem::is_regular_file(templatePath, error)) {
        FileStream file;
        if (!file.openRead(templatePath, MAX_SONG_FILE_BYTES))
            song.messages().showWithDetail("Error reading file", templatePath + ": " + fileErrorText(file.error()),
                                           "Error");
        else if (file.setSongPath(templatePath); readSong(song, file)) {
            setText(song.editing.fileName, "Untitled.vnt");
            song.editing.hasFile = false;
            song.editing.editPosition = 0;
            return;
        }
    }
    makeStarterSong(song);
}

} // namespace vantor
