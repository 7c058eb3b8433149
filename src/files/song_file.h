#pragma once
#include <string>

namespace vantor {

class FileStream;
class Player;
class Song;

// The ".vnt" song file. Everything runs on the user-interface thread; messages go to the song's
// message sink.

// Writes the song into a stream opened for writing. Reads the song only (playback may go on); the
// VST plug-ins' parameters are read under the song's lock, so never call it holding the lock.
// False as soon as a write fails.
bool writeSong(const Song& song, FileStream& file);

// Reads a song from a stream opened for reading. The whole file is checked before the song is
// touched: a file it refuses (wrong magic, "Incorrect file format"; damaged structure, a message
// saying where) leaves the song exactly as it was. A file it accepts replaces the song (newSong
// first), with repairs for values out of range.
bool readSong(Song& song, FileStream& file);

// "Error creating file" / "Error saving file" on failure, the previous file kept. Sets `hasFile`
// when the song was saved.
bool saveSong(Song& song, const std::string& path);

// "Error reading file" when the file cannot be read; on success `hasFile` and, unless
// `showInformation` is false, the "Vantor song loaded" message with the song's texts. A failed load
// changes nothing.
bool loadSong(Song& song, const std::string& path, bool showInformation = true);

// What the Open command does around loadSong with the audio output already off: stops the player,
// loads (the loaded tempo is timed at the current output rate) and takes the file name (without
// directory) into `fileName` when the load succeeded.
bool openSong(Song& song, Player& player, const std::string& path);

} // namespace vantor
