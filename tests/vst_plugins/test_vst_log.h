#pragma once
// What the test VST plug-ins record of their host, read by the tests through the library's
// exported testVstLog().
#include <cstdint>

namespace vantor::test {

struct TestVstLog {
    static constexpr int MOST = 512;
    int32_t opcodes[MOST];  // dispatcher calls in order
    int32_t opcodeCount;
    uint8_t events[MOST][3];  // MIDI events received: status, data 1, data 2
    int32_t eventCount;
    int32_t eventListCounts[MOST];  // the count of each event list received
    int32_t eventListCount;
    intptr_t entryVersionAnswer;  // host callback answers while the entry ran (no effect yet)
    intptr_t entryTimeAnswer;
    float sampleRate;  // as set by the host
    intptr_t blockSize;
    int32_t configuredWhileOn;  // rate and block-size calls made while the plug-in was switched on
    int32_t timeCalls;  // time requests made while processing, and the last answer
    double timeTempo;
    double timeSampleRate;
    int32_t timeFlags;
    int32_t accumulatingCalls;
    int32_t replacingCalls;
    int32_t instances;  // open instances
};

using TestVstLogProc = TestVstLog* (*)();

} // namespace vantor::test
