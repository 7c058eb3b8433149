#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <lv2/state/state.h>

#include "engine/disk/byte_ring.h"
#include "plugins/lv2/lv2_library.h"
#include "plugins/lv2/lv2_event_buffer.h"
#include "plugins/lv2/lv2_options.h"
#include "plugins/lv2/lv2_state.h"
#include "plugins/lv2/lv2_worker.h"

namespace vantor {

class Lv2World;
class Song;

// A control input port: one parameter of the machine.
struct Lv2ControlPort {
    uint32_t index = 0;  // the plug-in's port index
    std::string symbol;
    std::string name;
    std::string unit;    // the unit's symbol ("Hz", "dB"), or empty
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    bool toggled = false;
    bool integer = false;
    bool enumeration = false;
    bool logarithmic = false;
    std::vector<std::pair<float, std::string>> scalePoints;  // in value order
};

// Where the song stands, for plug-ins that follow it (time:Position).
struct Lv2Transport {
    bool rolling = false;
    float beatsPerMinute = 125.0f;
    int32_t beatsPerBar = 4;
    int64_t bar = 0;
    float barBeat = 0.0f;
    int64_t frame = 0;
    bool operator==(const Lv2Transport&) const = default;
};

// One instantiated LV2 plug-in and what the host keeps of it: its ports, the control values, the
// event buffers, the MIDI events queued for the next run, its worker and its state.
//
// Threads. Inside a machine bound to the song with `bindSong`: `run`, `queueMidi`, `applyControl`
// and `setTransport` run with the song's lock held (the audio thread, or the user-interface thread
// after taking it); `setControl`, `saveState` and `restoreState` are for the user-interface thread
// and take the lock themselves. load and unload run while the plug-in is not processing.
// The audio path allocates nothing.
class Lv2Plugin {
public:
    static constexpr int32_t MAX_EVENTS = 64;
    static constexpr int32_t BLOCK_FRAMES = 256;
    static constexpr size_t NAME_CHARS = 63;

    // `load` results.
    static constexpr int LOADED = 0;
    static constexpr int NOT_FOUND = -1;
    static constexpr int REFUSED = -2;           // needs what the host lacks; see `refusal`
    static constexpr int NOT_INSTANTIATED = -3;  // its instantiate returned nothing

    explicit Lv2Plugin(Lv2World& world);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    // Finds, checks and instantiates the plug-in of `uri` at `sampleRate`, activates it and sets
    // every control to its default.
    int load(const std::string& uri, double sampleRate);
    void unload();
    // Deactivates and activates the instance again (a machine's Init), keeping the controls.
    void reopen();
    void bindSong(Song* song) { song_ = song; }

    bool isLoaded() const { return instance_ != nullptr; }
    const std::string& uri() const { return uri_; }
    const std::string& name() const { return name_; }
    const std::string& bundle() const { return bundle_; }
    const std::string& refusal() const { return refusal_; }
    bool isInstrument() const { return instrument_; }
    std::string machineName() const;  // the first 15 characters of the name
    int32_t audioInputs() const { return static_cast<int32_t>(audioIn_.size()); }
    int32_t audioOutputs() const { return static_cast<int32_t>(audioOut_.size()); }
    bool followsTime() const { return followsTime_; }
    bool hasWorker() const { return worker_.started(); }
    bool hasState() const { return stateInterface_ != nullptr; }
    Lv2World& world() const { return *world_; }
    Lv2Worker& worker() { return worker_; }
    const LilvPlugin* lilvPlugin() const { return plugin_; }
    LilvInstance* instance() const { return instance_; }

    // The machine's parameters: the control input ports in port order.
    int32_t controlCount() const { return static_cast<int32_t>(controls_.size()); }
    const Lv2ControlPort& control(int32_t i) const { return controls_[i]; }
    // -1 when no control has that symbol.
    int32_t controlIndex(const std::string& symbol) const;
    float controlValue(int32_t i) const;
    // The value of any control port by its port index (an output control's last value); 0 for others.
    float portValue(uint32_t port) const;
    // Sets a control, held to its range (and rounded when it is integer or toggled); false when out
    // of range or not loaded. setControl takes the song's lock, applyControl expects it held.
    bool setControl(int32_t i, float value);
    bool applyControl(int32_t i, float value);
    // The value a 16-bit tweak (0..65535) stands for across the control's range (logarithmic where
    // the port says so), and back.
    float tweakValue(int32_t i, int32_t tweak) const;
    int32_t tweakOf(int32_t i, float value) const;

    // A MIDI message for the next run, at frame 0; events past 64 in one block are dropped.
    bool queueMidi(uint8_t status, uint8_t data1, uint8_t data2);
    int32_t queuedEvents() const { return eventCount_; }
    // An event a UI writes to the atom input `port` (user-interface thread), for the next run at
    // frame 0 through a lock-free queue. False when `port` is no atom input, the body is larger than
    // UI_EVENT_MAX bytes or the queue is full.
    static constexpr uint32_t UI_EVENT_MAX = 4096;
    bool queueUiEvent(uint32_t port, uint32_t type, const void* body, uint32_t size);
    // Sent with the next run when it changed (and with the first).
    void setTransport(const Lv2Transport& transport);

    // One run cycle (lv2_run.cpp): the worker's responses, the queued events, the audio ports
    // connected to these buffers (inputs may be null: silence), run, the worker's end of run.
    // `count` ≤ 256. The other ports keep the buffers they were given at load.
    void run(int32_t count, const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    // The plug-in's state (see Lv2State), with the files it keeps named as `paths` says; empty when
    // it keeps none.
    bool saveState(std::vector<uint8_t>& bytes, const Lv2StatePaths& paths = {});
    bool restoreState(const uint8_t* bytes, size_t size, const Lv2StatePaths& paths = {});
    // The plug-in state a preset holds (a LilvState), restored under the song's lock.
    void restorePresetState(const void* lilvState);

private:
    void readPorts();
    void buildFeatures();
    void fillInputEvents();
    void takeUiEvents();
    void connectAudio(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    // Control, atom and CV ports, whose buffers never move: once, at load.
    void connectFixedPorts();

    Lv2World* world_;
    Song* song_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    std::string uri_;
    std::string name_;
    std::string bundle_;
    std::string refusal_;
    bool instrument_ = false;
    bool followsTime_ = false;

    std::vector<Lv2ControlPort> controls_;
    std::unique_ptr<float[]> portValues_;       // one per port: control values (and output controls)
    std::vector<uint32_t> audioIn_, audioOut_;  // port indices in port order
    std::vector<uint32_t> cvIn_, cvOut_, controlOut_;
    struct AtomPort {
        uint32_t index;
        bool input;
        std::unique_ptr<Lv2EventBuffer> buffer;
    };
    std::vector<AtomPort> atomPorts_;
    int32_t eventInput_ = -1;  // the atom input the MIDI events and the time go to (index into atomPorts_)
    std::array<float, BLOCK_FRAMES> silence_{};
    std::array<float, BLOCK_FRAMES> scratch_{};

    std::array<std::array<uint8_t, 3>, MAX_EVENTS> events_{};
    int32_t eventCount_ = 0;
    struct UiEventHeader {
        uint32_t port, type, size;
    };
    ByteRing uiEvents_;                                 // per event: a UiEventHeader, then the body
    std::array<uint8_t, UI_EVENT_MAX> uiEventBody_{};  // the run cycle's copy of one body
    Lv2Transport transport_;
    bool transportSent_ = false;

    std::unique_ptr<Lv2Options> options_;
    Lv2Worker worker_;
    Lv2State state_;
    const LV2_State_Interface* stateInterface_ = nullptr;
    std::vector<LV2_Feature> featureStore_;
    std::vector<const LV2_Feature*> features_;       // instantiate's, ended by null
    std::vector<const LV2_Feature*> stateFeatures_;  // state calls': with map-path, make-path, free-path
};

} // namespace vantor
