#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "editor/autosave/autosave_info.h"

namespace vantor {

class AutosaveStore;
class MessageSink;

// "Recover the song you were working on?" with the copy's title and time (local time).
std::string recoveryQuestion(const AutosaveInfo& info, std::time_t savedAt);

// Loads a recovered copy into the song; false when it could not be read.
using RecoverSong = std::function<bool(const std::string& songPath, const AutosaveInfo& info)>;

// At start-up: offers the newest copy a run left without quitting. Yes loads it, and the copy
// becomes this run's; No keeps it for one more start-up; a Yes whose load fails keeps it as it was
// (not counted as declined). True when a song was recovered.
bool offerRecovery(AutosaveStore& store, MessageSink& messages, const RecoverSong& recover);

} // namespace vantor
