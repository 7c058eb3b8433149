#pragma once
// The binary interface between a VST 2 plug-in library and its host, as this host uses it: the
// effect record a library's entry returns, the opcodes of its dispatcher and of the host callback,
// and the records passed through them. Layouts are those of the published interface on x86-64
// Linux; only what the host calls or answers is named.
#include <cstddef>
#include <cstdint>

namespace vantor::vst {

struct Effect;

// dispatcher(effect, opcode, index, value, pointer, opt) and the host callback share one shape.
using DispatcherProc = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt);
using HostCallbackProc = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                      float opt);
using ProcessProc = void (*)(Effect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(Effect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(Effect* effect, int32_t index, float value);
using GetParameterProc = float (*)(Effect* effect, int32_t index);

// The entry point a library exports ("main", or "VSTPluginMain" in newer libraries).
using EntryProc = Effect* (*)(HostCallbackProc host);

constexpr int32_t fourCharacters(char a, char b, char c, char d) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

constexpr int32_t EFFECT_MAGIC = fourCharacters('V', 's', 't', 'P');

// The effect record. `process` adds into the outputs (the old, accumulating form); `processReplacing`
// overwrites them.
struct Effect {
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t programCount;
    int32_t parameterCount;
    int32_t inputCount;
    int32_t outputCount;
    int32_t flags;
    intptr_t hostReserved1;
    intptr_t hostReserved2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;  // the plug-in's own
    void* user;    // the host's own
    int32_t uniqueId;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

static_assert(sizeof(Effect) == 192, "effect record layout");
static_assert(offsetof(Effect, programCount) == 40);
static_assert(offsetof(Effect, flags) == 56);
static_assert(offsetof(Effect, user) == 104);
static_assert(offsetof(Effect, version) == 116);
static_assert(offsetof(Effect, processReplacing) == 120);

// Effect record flags.
constexpr int32_t FLAG_HAS_EDITOR = 1 << 0;
constexpr int32_t FLAG_CAN_REPLACE = 1 << 4;
constexpr int32_t FLAG_PROGRAM_CHUNKS = 1 << 5;
constexpr int32_t FLAG_SYNTH = 1 << 8;
constexpr int32_t FLAG_NO_SOUND_IN_STOP = 1 << 9;
constexpr int32_t FLAG_CAN_DOUBLE_REPLACE = 1 << 12;

// Dispatcher opcodes (host to plug-in).
enum EffectOpcode : int32_t {
    EFF_OPEN = 0,
    EFF_CLOSE = 1,
    EFF_SET_PROGRAM = 2,
    EFF_GET_PROGRAM = 3,
    EFF_SET_PROGRAM_NAME = 4,
    EFF_GET_PROGRAM_NAME = 5,
    EFF_GET_PARAMETER_LABEL = 6,
    EFF_GET_PARAMETER_DISPLAY = 7,
    EFF_GET_PARAMETER_NAME = 8,
    EFF_SET_SAMPLE_RATE = 10,
    EFF_SET_BLOCK_SIZE = 11,
    EFF_MAINS_CHANGED = 12,
    EFF_EDITOR_GET_RECT = 13,
    EFF_EDITOR_OPEN = 14,
    EFF_EDITOR_CLOSE = 15,
    EFF_EDITOR_IDLE = 19,
    EFF_EDITOR_TOP = 20,
    EFF_GET_CHUNK = 23,
    EFF_SET_CHUNK = 24,
    EFF_PROCESS_EVENTS = 25,
    EFF_CAN_BE_AUTOMATED = 26,
    EFF_GET_PROGRAM_CATEGORY_COUNT = 28,
    EFF_GET_PROGRAM_NAME_INDEXED = 29,
    EFF_GET_VENDOR_STRING = 47,
    EFF_GET_PRODUCT_STRING = 48,
    EFF_IDLE = 53,
};

// Host callback requests (plug-in to host).
enum HostOpcode : int32_t {
    HOST_AUTOMATE = 0,
    HOST_VERSION = 1,
    HOST_CURRENT_ID = 2,
    HOST_IDLE = 3,
    HOST_GET_TIME = 7,
    HOST_TEMPO_AT = 10,
    HOST_IO_CHANGED = 13,
    HOST_NEED_IDLE = 14,
    HOST_SIZE_WINDOW = 15,
    HOST_GET_SAMPLE_RATE = 16,
    HOST_GET_BLOCK_SIZE = 17,
    HOST_GET_CURRENT_PROCESS_LEVEL = 23,
    HOST_GET_VENDOR_STRING = 32,
    HOST_GET_PRODUCT_STRING = 33,
    HOST_GET_VENDOR_VERSION = 34,
    HOST_CAN_DO = 37,
    HOST_GET_LANGUAGE = 38,
    HOST_UPDATE_DISPLAY = 42,
};

// Text buffer sizes the interface promises plug-ins. Plug-ins often write past them, so the host
// hands over larger zeroed buffers and cuts the answers to these.
constexpr size_t PARAMETER_TEXT_CHARS = 8;
constexpr size_t PROGRAM_NAME_CHARS = 24;
constexpr size_t VENDOR_PRODUCT_CHARS = 64;
constexpr size_t HOST_TEXT_CHARS = 64;

// The base of every event; `type` says which record it is.
struct Event {
    int32_t type;
    int32_t byteSize;  // of the record after these two fields
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};
static_assert(sizeof(Event) == 32);

constexpr int32_t EVENT_MIDI = 1;

struct MidiEvent {
    int32_t type;         // EVENT_MIDI
    int32_t byteSize;     // 24
    int32_t deltaFrames;  // frames into the block
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];     // status, data 1, data 2, 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};
static_assert(sizeof(MidiEvent) == 32);
static_assert(offsetof(MidiEvent, midiData) == 24);

// The event list handed to EFF_PROCESS_EVENTS; the published form declares a short array that the
// host lengthens, which this host does with a fixed capacity.
template <int Capacity>
struct EventList {
    int32_t count;
    intptr_t reserved;
    Event* events[Capacity];
};
static_assert(offsetof(EventList<2>, events) == 16);

// The time record answered to HOST_GET_TIME; `flags` says which fields hold a value.
struct TimeInfo {
    double samplePosition;
    double sampleRate;
    double nanoSeconds;
    double ppqPosition;
    double tempo;
    double barStartPosition;
    double cycleStartPosition;
    double cycleEndPosition;
    int32_t timeSignatureNumerator;
    int32_t timeSignatureDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};
static_assert(sizeof(TimeInfo) == 88);

constexpr int32_t TIME_TRANSPORT_PLAYING = 1 << 1;
constexpr int32_t TIME_NANOS_VALID = 1 << 8;
constexpr int32_t TIME_PPQ_VALID = 1 << 9;
constexpr int32_t TIME_TEMPO_VALID = 1 << 10;
constexpr int32_t TIME_BARS_VALID = 1 << 11;
constexpr int32_t TIME_CYCLE_VALID = 1 << 12;
constexpr int32_t TIME_SIGNATURE_VALID = 1 << 13;
constexpr int32_t TIME_SMPTE_VALID = 1 << 14;
constexpr int32_t TIME_CLOCK_VALID = 1 << 15;

// The editor's rectangle answered to EFF_EDITOR_GET_RECT (the plug-in keeps it; the host reads it).
struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
static_assert(sizeof(Rect) == 8);

} // namespace vantor::vst
