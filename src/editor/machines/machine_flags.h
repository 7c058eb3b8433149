#pragma once
#include <cstdint>

namespace vantor {

class Song;

// Mute, bypass and solo as both the box buttons and the properties dialog set them. Each write is a
// single field the audio thread reads without the lock; a silenced machine's meter drops to 0.
void setMachineMute(Song& song, int32_t slot, bool mute);
void setMachineBypass(Song& song, int32_t slot, bool bypass);
// Soloing mutes every active generator but this one; clearing the solo unmutes every generator,
// also those muted by hand.
void setMachineSolo(Song& song, int32_t slot, bool solo);

} // namespace vantor
