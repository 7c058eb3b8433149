#pragma once

namespace vantor {

class FileStream;
class Song;

// The song file's VST table: one entry per VST machine in slot order (its library's file name and
// its parameter values; a missing plug-in's placeholder writes back the entry it was read with),
// each machine's table index set to its entry, then empty entries up to 256.
// Reads the plug-ins' parameters under the song's lock: do not call holding it.
bool writeVstTable(const Song& song, FileStream& file);

// The chunk section at the end of the file: the marker, the program chunk of every VST machine whose
// plug-in keeps one (and of every placeholder that kept one) in slot order, then the trailer naming
// their slots. Nothing when there is no chunk.
bool writeChunkSection(const Song& song, FileStream& file);

} // namespace vantor
