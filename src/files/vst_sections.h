#pragma once

namespace vantor {

class FileStream;
class Song;

// The song file's VST table: one entry per VST machine in slot order (its library's file name and
// its parameter values), each machine's `tableIndex` set to its entry, then empty entries up to 256.
// Reads the plug-ins' parameters under the song's lock: do not call holding it.
bool writeVstTable(const Song& song, FileStream& file);

// The chunk section at the end of the file: a marker byte, then the program chunk of every VST
// machine whose plug-in keeps one, in slot order. Nothing when no plug-in keeps one.
bool writeChunkSection(const Song& song, FileStream& file);

} // namespace vantor
