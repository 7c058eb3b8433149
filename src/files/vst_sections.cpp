/*
 * Writes the two plug-in sections of a song: the table of VST entries and the optional program
 * chunks. Both walk the slots in ascending order and treat a live VST machine and the kept block
 * of a missing one alike, the first writing its current state and the second the bytes it holds.
 * The table pass also sets each table index, so it has to run before anything that saves that
 * index.
 */
#include "files/vst_sections.h"

#include <string_view>
#include <vector>

#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "files/kept_vst_block.h"
#include "machines/dummy.h"
#include "plugins/vst/vst_machine.h"
#include "plugins/vst/vst_song_data.h"

namespace vantor {

namespace {

VstMachine* vstMachineAt(const Song& song, int32_t slot) {
    Machine* machine = song.isActive(slot) ? song.machines[slot].get() : nullptr;
    return machine && machine->isVst() ? dynamic_cast<VstMachine*>(machine) : nullptr;
}

// The kept block of a missing VST plug-in's placeholder in the slot, if there is one.
const KeptVstBlock* keptVstAt(const Song& song, int32_t slot) {
    return dynamic_cast<const KeptVstBlock*>(keptBlockOf(song.isActive(slot) ? song.machines[slot].get() : nullptr));
}

// Drops the directories: "/a/b/echo.so" gives "echo.so", and a path without a slash is returned
// whole. The view points into `path` and must not outlive it.
std::string_view fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

bool writeEntry(const VstPlugin& plugin, FileStream& file) {
    const int32_t count = plugin.parameterCount();
    // The leading 1 marks a used entry. The parameter count precedes the values because entries
    // vary in length.
    bool ok = file.writeU8(1) && file.writeText(fileNameOf(plugin.libraryPath()), VST_FILE_NAME_SIZE) &&
              file.writeI32(count);
    for (int32_t i = 0; i < count && ok; ++i) ok = file.writeF32(plugin.getParameter(i));
    return ok;
}

} // namespace

bool writeVstTable(const Song& song, FileStream& file) {
    bool ok = true;
    int32_t entries = 0;
    for (int32_t slot = 0; slot < MAX_MACHINES && ok; ++slot) {
        if (VstMachine* machine = vstMachineAt(song, slot)) {
            // Indexes count entries, not slots: VST machines in slots 3 and 7 get 0 and 1.
            machine->tableIndex = entries++;
            ok = writeEntry(machine->plugin(), file);
        } else if (const KeptVstBlock* kept = keptVstAt(song, slot)) {
            kept->tableIndex = entries++;
            ok = file.writeU8(1) && file.write(kept->tableEntry().data(), kept->tableEntry().size());  // never empty
        }
    }
    return ok && writeEmptyVstTableEntries(file, VST_TABLE_ENTRIES - entries);
}

bool writeChunkSection(const Song& song, FileStream& file) {
    std::vector<uint8_t> owners;
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        const VstMachine* machine = vstMachineAt(song, slot);
        const KeptVstBlock* kept = keptVstAt(song, slot);
        if ((machine && machine->plugin().hasProgramChunks()) || (kept && kept->chunk))
            owners.push_back(static_cast<uint8_t>(slot));
    }
    if (owners.empty()) return true;
    bool ok = file.writeU8(CHUNKS_WITH_OWNERS);
    for (uint8_t slot : owners) {
        if (!ok) break;
        if (VstMachine* machine = vstMachineAt(song, slot)) {
            ok = machine->plugin().saveChunk(file);
        } else {
            // Cannot be null here, since a slot without a live VST machine was collected only
            // because its kept block has a chunk.
            const std::vector<uint8_t>& chunk = *keptVstAt(song, slot)->chunk;
            // An empty chunk still stores its zero length, which keeps the chunks in step with the
            // list of owners.
            ok = file.writeI32(static_cast<int32_t>(chunk.size())) && (chunk.empty() || file.write(chunk.data(), chunk.size()));
        }
    }
    return ok && writeChunkOwners(file, owners);
}

} // namespace vantor
