// VST 2 plug-ins for the tests, one source built in variants:
//   TONE      an instrument: each sounding note gives a square wave of half period (note + 1)
//             frames and amplitude velocity / 127 times parameter 0, on both channels
//   GAIN      an effect with two outputs: in × 2 × parameter 0
//   MONO      an effect with one output and only the accumulating function: (left + right) / 2;
//             it has no product name
//   CHUNKS    an effect keeping its state in program chunks: the chunk is the state text
//   SILENT    an effect whose processing does nothing
//   WIDE      an effect stating 100 outputs and writing every one of them
//   NULL_ENTRY, BAD_MAGIC, CRASH_ENTRY, NO_ENTRY  libraries that are not usable plug-ins
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "plugins/vst/vst_abi.h"
#include "test_vst_log.h"

using namespace vantor::vst;
using vantor::test::TestVstLog;

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TestVstLog logged;

constexpr int PARAMETERS = 4;
constexpr int PROGRAMS = 3;

struct Instance {
    Effect effect;
    HostCallbackProc host;
    float parameters[PARAMETERS] = {0.5f, 0.25f, 0.0f, 1.0f};
    int program = 0;
    bool on = false;  // effMainsChanged's last value
    int note = -1;
    int velocity = 0;
    long phase = 0;
    char state[64] = "initial";  // the chunk; fixed, so that no call allocates
    size_t stateSize = 7;
};

Instance* instanceOf(Effect* e) { return reinterpret_cast<Instance*>(e); }

void copyText(void* ptr, const char* text) { std::strcpy(static_cast<char*>(ptr), text); }

void receive(Instance* in, const EventList<2>* list) {
    if (logged.eventListCount < TestVstLog::MOST) logged.eventListCounts[logged.eventListCount++] = list->count;
    // The list is longer than its declared two entries.
    Event* const* events = &list->events[0];
    for (int i = 0; i < list->count; ++i) {
        const auto* midi = reinterpret_cast<const MidiEvent*>(events[i]);
        if (midi->type != EVENT_MIDI) continue;
        const uint8_t status = static_cast<uint8_t>(midi->midiData[0]);
        const uint8_t key = static_cast<uint8_t>(midi->midiData[1]);
        const uint8_t velocity = static_cast<uint8_t>(midi->midiData[2]);
        if (logged.eventCount < TestVstLog::MOST) {
            auto& e = logged.events[logged.eventCount++];
            e[0] = status;
            e[1] = key;
            e[2] = velocity;
        }
        if ((status & 0xF0) == 0x90 && velocity > 0) {
            in->note = key;
            in->velocity = velocity;
            in->phase = 0;
        } else if ((status & 0xF0) == 0x80 && key == in->note) {
            in->note = -1;
        }
    }
}

intptr_t dispatcher(Effect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    Instance* in = instanceOf(e);
    if (logged.opcodeCount < TestVstLog::MOST) logged.opcodes[logged.opcodeCount++] = opcode;
    switch (opcode) {
    case EFF_CLOSE:
        --logged.instances;
        delete in;
        return 0;
    case EFF_SET_PROGRAM: in->program = static_cast<int>(value); return 0;
    case EFF_GET_PROGRAM: return in->program;
    case EFF_GET_PARAMETER_LABEL: copyText(ptr, index == 1 ? "a label far longer than eight characters" : "dB"); return 0;
    case EFF_GET_PARAMETER_DISPLAY:
        // Longer than the interface's 8 characters, as real plug-ins write.
        std::snprintf(static_cast<char*>(ptr), 64, "%.6f units", static_cast<double>(in->parameters[index]));
        return 0;
    case EFF_GET_PARAMETER_NAME: {
        static const char* const names[PARAMETERS] = {"Gain", "A parameter with a long name", "Spare", "Last"};
        copyText(ptr, names[index]);
        return 0;
    }
    case EFF_MAINS_CHANGED: in->on = value != 0; return 0;
    case EFF_SET_SAMPLE_RATE:
        logged.sampleRate = opt;
        logged.configuredWhileOn += in->on;
        return 0;
    case EFF_SET_BLOCK_SIZE:
        logged.blockSize = value;
        logged.configuredWhileOn += in->on;
        return 0;
    case EFF_GET_CHUNK:
        *static_cast<void**>(ptr) = in->state;
        return static_cast<intptr_t>(in->stateSize);
    case EFF_SET_CHUNK:
        in->stateSize = std::min(static_cast<size_t>(value), sizeof in->state);
        std::memcpy(in->state, ptr, in->stateSize);
        return 0;
    case EFF_PROCESS_EVENTS: receive(in, static_cast<const EventList<2>*>(ptr)); return 1;
    case EFF_CAN_BE_AUTOMATED: return index == 0 ? 1 : 0;
    case EFF_GET_PROGRAM_NAME_INDEXED: {
        static const char* const names[PROGRAMS] = {"First", "Second program of three with a long name", "Third"};
        if (index < 0 || index >= PROGRAMS) return 0;
        copyText(ptr, names[index]);
        return 1;
    }
    case EFF_GET_VENDOR_STRING: copyText(ptr, "Vantor Tests"); return 1;
    case EFF_GET_PRODUCT_STRING:
#if defined(TEST_VST_MONO)
        return 0;
#elif defined(TEST_VST_TONE)
        copyText(ptr, "Test Tone Instrument");
        return 1;
#else
        copyText(ptr, "Test Effect");
        return 1;
#endif
    default: return 0;
    }
}

void setParameter(Effect* e, int32_t index, float value) {
    Instance* in = instanceOf(e);
    in->parameters[index] = value;
    in->stateSize = static_cast<size_t>(std::snprintf(in->state, sizeof in->state, "state %f", static_cast<double>(value)));
}

float getParameter(Effect* e, int32_t index) { return instanceOf(e)->parameters[index]; }

void askTime(Instance* in) {
    const auto* time = reinterpret_cast<const TimeInfo*>(in->host(&in->effect, HOST_GET_TIME, 0, TIME_TEMPO_VALID, nullptr, 0.0f));
    ++logged.timeCalls;
    if (!time) return;
    logged.timeTempo = time->tempo;
    logged.timeSampleRate = time->sampleRate;
    logged.timeFlags = time->flags;
}

// out (+)= f(frame) for the variant.
void render(Instance* in, float** inputs, float** outputs, int32_t frames, bool accumulate) {
    for (int32_t n = 0; n < frames; ++n) {
        float l = 0.0f;
        float r = 0.0f;
#if defined(TEST_VST_TONE)
        if (in->note >= 0) {
            const long half = in->note + 1;
            const float level = static_cast<float>(in->velocity) / 127.0f * in->parameters[0];
            l = r = (in->phase / half) % 2 == 0 ? level : -level;
            ++in->phase;
        }
        (void)inputs;
#elif defined(TEST_VST_GAIN)
        l = inputs[0][n] * 2.0f * in->parameters[0];
        r = inputs[1][n] * 2.0f * in->parameters[0];
#elif defined(TEST_VST_MONO)
        l = (inputs[0][n] + inputs[1][n]) * 0.5f;
#elif defined(TEST_VST_CHUNKS)
        l = inputs[0][n];
        r = inputs[1][n];
#elif defined(TEST_VST_WIDE)
        for (int c = 0; c < in->effect.outputCount; ++c) outputs[c][n] = 1.0f;
        (void)inputs;
        continue;
#else
        (void)in;
        (void)inputs;
        (void)n;
        return;
#endif
        const int outs = in->effect.outputCount;
        if (accumulate) {
            outputs[0][n] += l;
            if (outs > 1) outputs[1][n] += r;
        } else {
            outputs[0][n] = l;
            if (outs > 1) outputs[1][n] = r;
        }
    }
}

void processAccumulating(Effect* e, float** inputs, float** outputs, int32_t frames) {
    ++logged.accumulatingCalls;
    askTime(instanceOf(e));
    render(instanceOf(e), inputs, outputs, frames, true);
}

void processReplacing(Effect* e, float** inputs, float** outputs, int32_t frames) {
    ++logged.replacingCalls;
#if !defined(TEST_VST_SILENT)
    askTime(instanceOf(e));
#endif
    render(instanceOf(e), inputs, outputs, frames, false);
}

[[maybe_unused]] Effect* create(HostCallbackProc host) {
    // The host must cope with requests before it knows the effect.
    logged.entryVersionAnswer = host(nullptr, HOST_VERSION, 0, 0, nullptr, 0.0f);
    logged.entryTimeAnswer = host(nullptr, HOST_GET_TIME, 0, 0, nullptr, 0.0f);
    host(nullptr, HOST_IDLE, 0, 0, nullptr, 0.0f);
    auto* in = new Instance{};
    in->host = host;
    Effect& e = in->effect;
    e.magic = EFFECT_MAGIC;
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.programCount = PROGRAMS;
    e.parameterCount = PARAMETERS;
    e.inputCount = 2;
    e.outputCount = 2;
    e.version = 1234;
    e.uniqueId = 0x54455354;
    e.process = processAccumulating;
    e.processReplacing = processReplacing;
    e.flags = FLAG_CAN_REPLACE;
#if defined(TEST_VST_TONE)
    e.flags |= FLAG_SYNTH;
    e.inputCount = 0;
#elif defined(TEST_VST_MONO)
    e.outputCount = 1;
    e.flags = 0;
    e.processReplacing = nullptr;
#elif defined(TEST_VST_CHUNKS)
    e.flags |= FLAG_PROGRAM_CHUNKS;
#elif defined(TEST_VST_WIDE)
    e.outputCount = 100;
#endif
    ++logged.instances;
    return &e;
}

} // namespace

EXPORT TestVstLog* testVstLog() { return &logged; }

#if defined(TEST_VST_NULL_ENTRY)
EXPORT Effect* VSTPluginMain(HostCallbackProc) { return nullptr; }
#elif defined(TEST_VST_BAD_MAGIC)
// A host never calls into a record of the wrong magic, so nothing would free one made anew.
EXPORT Effect* VSTPluginMain(HostCallbackProc) {
    static Effect wrong{};
    wrong.magic = fourCharacters('V', 's', 't', 'X');
    return &wrong;
}
#elif defined(TEST_VST_CRASH_ENTRY)
EXPORT Effect* VSTPluginMain(HostCallbackProc) {
    std::raise(SIGSEGV);
    return nullptr;
}
#elif defined(TEST_VST_NO_ENTRY)
EXPORT Effect* notAnEntry(HostCallbackProc host) { return create(host); }
#elif defined(TEST_VST_TONE)
// Newer libraries export only this name.
EXPORT Effect* VSTPluginMain(HostCallbackProc host) { return create(host); }
#else
EXPORT Effect* pluginMain(HostCallbackProc host) __asm__("main");
Effect* pluginMain(HostCallbackProc host) { return create(host); }
#endif
