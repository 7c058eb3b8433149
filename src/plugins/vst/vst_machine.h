#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/song/machine.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor {

class MachineFactory;
class VstHost;

// What the two VST machine types share: the plug-in they hold, its opening on Init, parameter
// tweaks from pattern entries, the machine block of the song file and the level meter at full
// 16-bit scale. Buffers hold samples at full scale 1.0.
//
// Threads: as every Machine. load, attach, Init, LoadData and SaveData run on the user-interface
// thread while the machine is not processing; the plug-in's own calls follow VstPlugin.
class VstMachine : public Machine {
public:
    VstMachine(Song& song, VstHost& host, int32_t type, int32_t mode, const char* defaultName);

    // Loads the library and names the machine after the plug-in; VstPlugin's results.
    int load(const std::string& path);
    // Takes over a holder's plug-in and its name.
    void attach(VstPlugin& holder);

    VstPlugin& plugin() { return plugin_; }
    const VstPlugin& plugin() const { return plugin_; }
    bool isLoaded() const { return plugin_.isLoaded(); }

    // Opens the plug-in again and gives every input the volume 1/32768.
    void Init() override;
    // Tweak rows ("twk", "twf") set the parameter the instrument byte names to (command, parameter)
    // as a 16-bit fraction of 1.0.
    void Tick(int32_t track, PatternEntry& entry) override;
    void LineTick() override {}
    const char* GetName() const override;
    void outputRateChanged(int32_t rate) override { plugin_.followSampleRate(rate); }
    // The block: name, common fields, a presence byte, the song's VST table entry and a spare
    // byte. Returns the presence byte; the loader then attaches the entry's plug-in.
    bool LoadData(FileStream& file) override;
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) override;

    int32_t tableIndex = 0;  // assigned when saving, read when loading
    uint8_t spareByte = 0;   // kept as loaded

protected:
    // The end of Work: level at full 16-bit scale (leaving standby when loud) and the time spent.
    void meterLevel(int32_t count);

private:
    VstPlugin plugin_;
    const char* defaultName_;
};

// Adds types 9 (VST instrument) and 10 (VST effect): with a library path the machine loads it (null
// when that fails), without one it is empty, for LoadData.
void addVstMachines(MachineFactory& factory, VstHost& host);

// The VST host the song's factory builds its VST machines with; null when it builds none.
VstHost* vstHostOf(Song& song);

} // namespace vantor
