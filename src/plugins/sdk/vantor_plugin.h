// The native plug-in interface of Vantor, "VantorAPI 1.0".
//
// A plug-in is a shared library (ending in ".so") that exports two functions with C linkage:
//
//     extern "C" const vantor::sdk::PluginInfo* GetInfo();
//     extern "C" vantor::sdk::PluginInterface* CreateMachine();
//
// The host calls GetInfo once per load, then CreateMachine once. GetInfo's record stays owned by the
// library and must stay valid until the library is unloaded; the object CreateMachine returns is
// owned by the host from then on and destroyed through Destroy(1).
//
// The classes below are used across the library boundary with this platform's C++ object layout:
// build plug-ins with a compiler of the same C++ ABI as the studio (g++ or clang++ on Linux, the
// Itanium C++ ABI), and never change these classes: the host calls their virtual operations by
// position. Reserved operations hold positions for later versions and are never called. No
// operation may let an exception escape into the host.
//
// This header is self-contained (C++17 or later): it needs nothing but the C++ standard library.
#ifndef VANTOR_PLUGIN_H
#define VANTOR_PLUGIN_H

#include <cstddef>
#include <cstdint>

// The interface this header describes, as the catalogue shows it.
#define VANTOR_PLUGIN_API "VantorAPI 1.0"
#define VANTOR_PLUGIN_API_MAJOR 1
#define VANTOR_PLUGIN_API_MINOR 0

namespace vantor::sdk {

// `PluginInfo::kind`: 3 makes a generator (it receives notes through TrackEvent and takes no input
// wires); every other value makes an effect.
inline constexpr int32_t PLUGIN_EFFECT = 0;
inline constexpr int32_t PLUGIN_GENERATOR = 3;

// The host's sample scale: full scale of 16-bit output is +-32768.0.
inline constexpr float PLUGIN_FULL_SCALE = 32768.0f;
// The most samples one Work call renders.
inline constexpr int32_t PLUGIN_MAX_SAMPLES = 256;
// DescribeValue's text buffer holds at least this many bytes, terminator included.
inline constexpr int32_t PLUGIN_DESCRIBE_SIZE = 128;

// Pattern-entry notes as TrackEvent receives them. Note n is MIDI note n (a VST instrument receives it
// as such, a MIDI key n enters it): 0 is C-0, 60 is C-5 (middle C), 69 is A-5 (440 Hz), 119 is B-9.
inline constexpr int32_t PLUGIN_NOTE_MAX = 119;
inline constexpr int32_t PLUGIN_NOTE_OFF = 120;
inline constexpr int32_t PLUGIN_NOTE_TWEAK = 121;     // parameter rows: the host applies them itself
inline constexpr int32_t PLUGIN_NOTE_TWEAK_EFFECT = 122;
inline constexpr int32_t PLUGIN_NOTE_EMPTY = 255;
inline constexpr int32_t PLUGIN_NO_INSTRUMENT = 255;

// ShowMessage styles (one button set, optionally one icon) and the buttons it returns.
inline constexpr uint32_t PLUGIN_MESSAGE_OK = 0x00;
inline constexpr uint32_t PLUGIN_MESSAGE_OK_CANCEL = 0x01;
inline constexpr uint32_t PLUGIN_MESSAGE_YES_NO_CANCEL = 0x03;
inline constexpr uint32_t PLUGIN_MESSAGE_YES_NO = 0x04;
inline constexpr uint32_t PLUGIN_MESSAGE_ICON_ERROR = 0x10;
inline constexpr uint32_t PLUGIN_MESSAGE_ICON_QUESTION = 0x20;
inline constexpr uint32_t PLUGIN_MESSAGE_ICON_WARNING = 0x30;
inline constexpr uint32_t PLUGIN_MESSAGE_ICON_INFORMATION = 0x40;
inline constexpr int32_t PLUGIN_BUTTON_OK = 1;
inline constexpr int32_t PLUGIN_BUTTON_CANCEL = 2;
inline constexpr int32_t PLUGIN_BUTTON_YES = 6;
inline constexpr int32_t PLUGIN_BUTTON_NO = 7;

// One parameter. Values are whole numbers from minValue to maxValue; the host sets defaultValue when
// the machine is created and when the user resets the parameters.
struct PluginParameter {
    const char* name;         // shown beside the knob
    const char* description;  // not read by the host
    int32_t minValue;
    int32_t maxValue;
    int32_t reserved;         // not read by the host
    int32_t defaultValue;
};

// What the library is. Texts are NUL-terminated and owned by the library.
struct PluginInfo {
    int32_t reserved;                         // not read by the host
    int32_t kind;                             // PLUGIN_GENERATOR, or any other value for an effect
    int32_t parameterCount;                   // entries of `parameters`, 0 or more
    const PluginParameter* const* parameters;  // index order = parameter number
    const char* name;                         // full name: the machine's type name
    const char* shortName;                    // becomes the machine's name; at most 15 characters are kept
    const char* author;
    const char* commandLabel;                 // menu text of Command in the parameter window
    int32_t columns;                          // knob columns in the parameter window; below 1 counts as 1
};

// The song file at the plug-in's own data: ReadPluginData and WritePluginData read and write their
// bytes here, and whatever they read or write is part of the song. Record a version and, for data
// that may grow, a length of your own: the song stores none.
class PluginStream {
public:
    // Reads exactly `size` bytes; false (and nothing read) when fewer remain in the machine's block.
    virtual bool Read(void* data, std::size_t size) = 0;
    // Writes `size` bytes; false when the file cannot take them.
    virtual bool Write(const void* data, std::size_t size) = 0;

protected:
    ~PluginStream() = default;
};

// The host's services. One instance serves every plug-in; it lives as long as the studio.
class HostCallbacks {
public:
    // Shows a message box; returns the pressed PLUGIN_BUTTON_*. User-interface thread only (Init,
    // Command, DescribeValue, ReadPluginData, WritePluginData); elsewhere it shows nothing and returns 0.
    virtual int32_t ShowMessage(const char* text, const char* caption, uint32_t style) = 0;
    virtual int32_t Reserved1(int32_t, int32_t, int32_t, int32_t) = 0;  // returns 0
    virtual int32_t Reserved2(int32_t, int32_t) = 0;                    // returns 0
    virtual int32_t Reserved3(int32_t, int32_t) = 0;                    // returns 0
    // Output samples per pattern line. Any thread.
    virtual int32_t GetTickLength() = 0;
    // The output sample rate (22050, 44100, 48000 or 96000). Any thread; it may change between two
    // Work calls when the user picks another rate.
    virtual int32_t GetSampleRate() = 0;
    // The song's tempo in beats per minute. Any thread.
    virtual int32_t GetBpm() = 0;

protected:
    ~HostCallbacks() = default;
};

// The plug-in machine. Derive from PluginMachineBase below rather than from this class.
//
// Threads: Work, LineTick, TrackEvent and Stop run on the audio thread; ParameterTweak runs there
// too (pattern rows) and on the user-interface thread (parameter window, presets, song loading),
// never at the same time as Work; every other operation runs on the user-interface thread. The
// audio-thread operations must not allocate, lock or wait.
class PluginInterface {
public:
    // Slot 0. Destroys the object; flags bit 0 set also frees its memory. The host passes 1.
    virtual void Destroy(int32_t flags) = 0;
    // Slot 1. The machine is (re)initialised: after creation and before a song's values are set.
    // The host then sets every parameter to its default through ParameterTweak.
    virtual void Init() {}
    // Slot 2. Audio thread: a new pattern line starts.
    virtual void LineTick() {}
    // Slot 3. A parameter changes; keep `values[parameter]` current.
    virtual void ParameterTweak(int32_t parameter, int32_t value) { values[parameter] = value; }
    // Slot 4. Audio thread: render `samples` (1..PLUGIN_MAX_SAMPLES) in place into `left` and
    // `right`. An effect finds its mixed input there; a generator finds silence. `tracks` is the
    // song's track count.
    virtual void Work(float* left, float* right, int32_t samples, int32_t tracks) = 0;
    // Slot 5. Audio thread: playback stops.
    virtual void Stop() {}
    // Slots 6, 7. Loading and saving the machine, right after its parameter values.
    virtual void ReadPluginData(PluginStream* stream) { (void)stream; }
    virtual void WritePluginData(PluginStream* stream) { (void)stream; }
    // Slot 8. The user picked the command entry (labelled PluginInfo::commandLabel).
    virtual void Command() {}
    // Slots 9 to 12: reserved, never called.
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    // Slot 13. Writes the display text of `value` into `text` (PLUGIN_DESCRIBE_SIZE bytes) and
    // returns true, or returns false to let the host print the number.
    virtual bool DescribeValue(char* text, int32_t parameter, int32_t value) {
        (void)text, (void)parameter, (void)value;
        return false;
    }
    // Slot 14: reserved, never called.
    virtual void Reserved14() {}
    // Slot 15. Audio thread, generators only: a pattern entry for `track` (0..31). `note` is
    // 0..PLUGIN_NOTE_MAX, PLUGIN_NOTE_OFF, a tweak note or PLUGIN_NOTE_EMPTY; each argument is the
    // entry's byte.
    virtual void TrackEvent(int32_t track, int32_t note, int32_t instrument, int32_t command, int32_t parameter) {
        (void)track, (void)note, (void)instrument, (void)command, (void)parameter;
    }

    // Read and written by the host: the current parameter values (PluginInfo::parameterCount
    // entries, owned by the plug-in), and the host's services, set right after CreateMachine
    // returns and before any other call.
    int32_t* values = nullptr;
    HostCallbacks* callbacks = nullptr;

protected:
    PluginInterface() = default;
    ~PluginInterface() = default;
    PluginInterface(const PluginInterface&) = delete;
    PluginInterface& operator=(const PluginInterface&) = delete;
};

// The base to derive from: supplies Destroy for a final class `Machine`.
//
//     class Echo final : public vantor::sdk::PluginMachineBase<Echo> { ... };
template <class Machine>
class PluginMachineBase : public PluginInterface {
public:
    void Destroy(int32_t flags) override {
        Machine* self = static_cast<Machine*>(this);
        if (flags & 1) delete self;
        else self->~Machine();
    }
};

} // namespace vantor::sdk

// Define these two in exactly one source file of the library, with this linkage.
extern "C" {
__attribute__((visibility("default"))) const vantor::sdk::PluginInfo* GetInfo();
__attribute__((visibility("default"))) vantor::sdk::PluginInterface* CreateMachine();
}

#endif
