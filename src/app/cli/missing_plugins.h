#pragma once

namespace vantor {
class Song;
}

namespace vantor::cli {

// The option that lets render, wave, add and play go on with a song whose plug-ins are missing.
inline constexpr const char* ALLOW_MISSING = "--allow-missing";

// True when the song names no missing plug-in, or `allowed`. Otherwise says which machines stand in
// for missing plug-ins (their messages were shown while loading) and how to go on; the command then
// exits with EXIT_MISSING_PLUGIN.
bool acceptMissingPlugins(const Song& song, bool allowed);

} // namespace vantor::cli
