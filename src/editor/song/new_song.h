#pragma once
#include <string>

namespace vantor {

class Song;

// The song New makes. Each leaves an unsaved "Untitled.vnt" and takes no lock: the caller keeps the
// audio thread away from the song (the quiet switch-over, or before the output starts).

// The empty song (the Master alone) with one Sampler on generator bus 0 wired to the Master, so that
// notes typed after loading a sample sound at once.
void makeStarterSong(Song& song);

// The song saved with "Save as Template" at `templatePath` when there is one; the starter song when
// there is none or it does not read (its message shown).
void makeTemplateSong(Song& song, const std::string& templatePath);

// Where the Sampler of the starter song stands, left of the Master.
inline constexpr int32_t STARTER_SAMPLER_X = 120;
inline constexpr int32_t STARTER_SAMPLER_Y = 200;

} // namespace vantor
