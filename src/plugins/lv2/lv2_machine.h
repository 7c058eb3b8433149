#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/song/machine.h"
#include "plugins/lv2/lv2_plugin.h"

namespace vantor {

class Lv2World;
class MachineFactory;
struct Lv2BlockTail;

// What the two LV2 machine types share: the plug-in they hold, parameter tweaks from pattern
// entries across each control's range, the time of the song for plug-ins that follow it, the
// machine block of the song file and the level meter at full 16-bit scale. Buffers hold samples
// at full scale 1.0, as the VST machines' do.
//
// Threads: as every Machine; load, Init, LoadData and SaveData on the user-interface thread while
// the machine is not processing (SaveData reads the plug-in's state under the song's lock).
class Lv2Machine : public Machine {
public:
    Lv2Machine(Song& song, Lv2World& world, int32_t type, int32_t mode, const char* defaultName);

    // Loads the plug-in of `uri` at the song's rate and names the machine after it; Lv2Plugin's results.
    int load(const std::string& uri);
    Lv2Plugin& plugin() { return plugin_; }
    const Lv2Plugin& plugin() const { return plugin_; }
    bool isLoaded() const { return plugin_.isLoaded(); }

    // Opens the plug-in again and gives every input the volume 1/32768.
    void Init() override;
    // Tweak rows ("twk", "twf") set the control the instrument byte names to (command, parameter)
    // as a 16-bit fraction of its range.
    void Tick(int32_t track, PatternEntry& entry) override;
    void LineTick() override {}
    const char* GetName() const override;
    // The length-prefixed block: common record, URI, controls by symbol, state (files inside the
    // folder of the stream's song file named relative to it). False when the block
    // is damaged or its plug-in does not load (`missingUri` then names it); the loader then puts a
    // Dummy keeping the block in its place.
    bool LoadData(FileStream& file) override;
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) override;
    const std::string& missingUri() const { return missingUri_; }

    // The block's tail as this machine would store it now into the song file `songPath` (empty:
    // bytes that stay in memory, which name every file by its absolute path).
    Lv2BlockTail blockTail(const std::string& songPath = {});

protected:
    // Before run: the song's position for plug-ins that follow it.
    void sendTransport();
    // The end of Work: level at full 16-bit scale (leaving standby when loud).
    void meterLevel(int32_t count);

private:
    void restore(const Lv2BlockTail& tail, const std::string& songPath);
    Lv2StatePaths statePaths(const std::string& songPath) const;

    Lv2Plugin plugin_;
    const char* defaultName_;
    std::string missingUri_;
};

// Adds types 11 (LV2 instrument) and 12 (LV2 effect): given a URI the machine loads its plug-in
// (null when that fails, or when the plug-in's kind is the other type's), without one it is empty,
// for LoadData.
void addLv2Machines(MachineFactory& factory, Lv2World& world);

// The machine type a plug-in makes: 11 for an instrument, 12 for an effect.
int32_t lv2MachineType(bool instrument);

} // namespace vantor
