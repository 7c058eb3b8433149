#pragma once
// What a probe plug-in records of the host's calls; the tests read it through ProbeLogOf().
#include <cstdint>

struct ProbeLog {
    int inits = 0;
    int lineTicks = 0;
    int works = 0;
    int stops = 0;
    int commands = 0;
    int creates = 0;
    int destroys = 0;
    int trackEvents = 0;
    int32_t lastEvent[5] = {};  // track, note, instrument, command, parameter
    int32_t lastWorkSamples = 0;
    int32_t lastWorkTracks = 0;
    int tweaks = 0;
    int32_t tweakLog[256][2] = {};  // parameter, value of the first 256 tweaks
    bool callbacksSetBeforeInit = false;
    int32_t rateSeenInInit = 0;
    float level = 100.0f;  // what Work adds to every sample
    // The plug-in data: WritePluginData writes a u32 length, then that many bytes of `data`;
    // ReadPluginData reads them back into `data` (dataLength, readOk).
    uint32_t dataLength = 0;
    uint8_t data[1024] = {};
    bool readOk = false;
    int reads = 0;
};
