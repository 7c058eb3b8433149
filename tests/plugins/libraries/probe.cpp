// A plug-in that records every call of the host, built as a generator and as an effect.
#include "probe_log.h"
#include "vantor_plugin.h"

using namespace vantor::sdk;

namespace {

// One log for the whole loaded library: two machines from it add to the same counters, and the
// counts outlive each machine.
ProbeLog probeLog;

#if PROBE_GENERATOR
const PluginParameter p0{"Level", "", 0, 100, 0, 10};
const PluginParameter p1{"Offset", "", -50, 50, 0, 0};
// Zero lies below this range, so a host that holds values to it must turn 0 into 1000.
const PluginParameter p2{"Wide", "", 1000, 2000, 0, 1500};
const PluginParameter* const parameters[] = {&p0, &p1, &p2};
const PluginInfo info{0, PLUGIN_GENERATOR, 3, parameters, "Probe Generator", "Probe Generator", "Tests",
                      "Probe", 2};
#else
const PluginParameter p0{"Amount", "", 0, 10, 0, 5};
const PluginParameter p1{"Upside", "", 50, 10, 0, 30};  // min above max
const PluginParameter* const parameters[] = {&p0, &p1};
// A short name over 15 characters and no knob columns.
const PluginInfo info{0, PLUGIN_EFFECT, 2, parameters, "Probe Effect", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Tests",
                      "Probe", 0};
#endif

class Probe final : public PluginMachineBase<Probe> {
public:
    Probe() {
        // The inherited pointer needs storage before the first tweak writes through it; the array
        // lives in the machine, so it lasts as long.
        values = stored;
        ++probeLog.creates;
    }
    ~Probe() { ++probeLog.destroys; }
    void Init() override {
        ++probeLog.inits;
        // Init records whether the host had already set the callbacks, and a rate of 0 stands for
        // no callbacks.
        probeLog.callbacksSetBeforeInit = callbacks != nullptr;
        probeLog.rateSeenInInit = callbacks ? callbacks->GetSampleRate() : 0;
    }
    void LineTick() override { ++probeLog.lineTicks; }
    void ParameterTweak(int32_t parameter, int32_t value) override {
        // Only the log is bounded: tweak 257 is counted but not stored, so a reader of tweakLog
        // must stop at 256 even when tweaks is higher.
        if (probeLog.tweaks < 256) {
            probeLog.tweakLog[probeLog.tweaks][0] = parameter;
            probeLog.tweakLog[probeLog.tweaks][1] = value;
        }
        ++probeLog.tweaks;
        if (parameter >= 0 && parameter < info.parameterCount) values[parameter] = value;
    }
    void Work(float* left, float* right, int32_t samples, int32_t tracks) override {
        ++probeLog.works;
        probeLog.lastWorkSamples = samples;
        probeLog.lastWorkTracks = tracks;
        // The level is added to what the buffers hold, not written over it: with level 100, an
        // input of 20 leaves as 120.
        for (int32_t n = 0; n < samples; ++n) {
            left[n] += probeLog.level;
            right[n] += probeLog.level;
        }
    }
    void Stop() override { ++probeLog.stops; }
    void WritePluginData(PluginStream* stream) override {
        stream->Write(&probeLog.dataLength, 4);
        stream->Write(probeLog.data, probeLog.dataLength);
    }
    void ReadPluginData(PluginStream* stream) override {
        ++probeLog.reads;
        uint32_t n = 0;
        // The length is checked before the bytes are read, so a length of 2000 never reaches the
        // 1024-byte buffer; it gives readOk false and dataLength 0.
        probeLog.readOk = stream->Read(&n, 4) && n <= sizeof probeLog.data && stream->Read(probeLog.data, n);
        probeLog.dataLength = probeLog.readOk ? n : 0;
    }
    void Command() override { ++probeLog.commands; }
    void TrackEvent(int32_t track, int32_t note, int32_t instrument, int32_t command, int32_t parameter) override {
        ++probeLog.trackEvents;
        const int32_t event[5] = {track, note, instrument, command, parameter};
        for (int i = 0; i < 5; ++i) probeLog.lastEvent[i] = event[i];
    }

private:
    // Sized for the generator's three parameters; the effect uses two. The values stay 0, not the
    // declared defaults, until ParameterTweak sets them.
    int32_t stored[3] = {};
};

} // namespace

extern "C" const PluginInfo* GetInfo() { return &info; }
extern "C" PluginInterface* CreateMachine() { return new Probe; }
// The pointer is into the library's own static data, so it is valid only while the library stays
// loaded.
extern "C" __attribute__((visibility("default"))) ProbeLog* ProbeLogOf() { return &probeLog; }
