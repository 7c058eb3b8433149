/*
 * Writes the two VST parts of a song file by walking the machine slots in ascending order and
 * stopping at the first failed write. Both writers find their machines through vstMachineAt, so
 * they meet them in the same order; the table also numbers its entries as it goes.
 */
#include "files/vst_sections.h"

#include <string_view>

#include "engine/file_stream.h"
#include "engine/song.h"
#include "plugins/vst/vst_machine.h"
#include "plugins/vst_song_data.h"

namespace vantor {

namespace {

// Null for an inactive slot, a machine that is not VST or a failed cast, so callers test just the
// pointer.
VstMachine* vstMachineAt(const Song& song, int32_t slot) {
    Machine* machine = song.isActive(slot) ? song.machines[slot].get() : nullptr;
    return machine && machine->isVst() ? dynamic_cast<VstMachine*>(machine) : nullptr;
}

std::string_view fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

} // namespace

bool writeVstTable(const Song& song, FileStream& file) {
    bool ok = true;
    int32_t entries = 0;
    for (int32_t slot = 0; slot < MAX_MACHINES && ok; ++slot) {
        VstMachine* machine = vstMachineAt(song, slot);
        if (!machine) continue;
        // Counts entries, not slots: with VST machines in slots 2 and 5 only, they get 0 and 1.
        machine->tableIndex = entries++;
        const VstPlugin& plugin = machine->plugin();
        const int32_t count = plugin.parameterCount();
        ok = file.writeU8(1) && file.writeText(fileNameOf(plugin.libraryPath()), VST_FILE_NAME_SIZE) &&
             file.writeI32(count);
        for (int32_t i = 0; i < count && ok; ++i) ok = file.writeF32(plugin.getParameter(i));
    }
    return ok && writeEmptyVstTableEntries(file, VST_TABLE_ENTRIES - entries);
}

bool writeChunkSection(const Song& song, FileStream& file) {
    // Declared outside the loop so that the saveChunk calls share one flag.
    bool markerPending = true;
    bool ok = true;
    for (int32_t slot = 0; slot < MAX_MACHINES && ok; ++slot) {
        VstMachine* machine = vstMachineAt(song, slot);
        if (machine && machine->plugin().hasProgramChunks()) ok = machine->plugin().saveChunk(file, markerPending);
    }
    return ok;
}

} // namespace vantor
