#pragma once
#include <cstdint>

struct _snd_pcm;

namespace vantor {

// What a driver asks of a PCM it opened, and what the PCM granted.
struct PcmRequest {
    bool mmap = false;         // mmap access (else read/write access)
    bool manualStart = false;  // the driver starts the PCM itself; else it starts once the ring is full
    uint32_t rate = 44100;
    unsigned long periodFrames = 0;  // in: wanted; out: granted
    unsigned long bufferFrames = 0;
};

// Sets the output format of both drivers (16-bit little-endian stereo at the rate) with the access
// and ring asked for, and prepares the PCM. Returns 0, or ALSA's error with the call that failed in
// `failedCall`. A ring that cannot hold one period fails.
int setPcmFormat(_snd_pcm* pcm, PcmRequest& request, const char*& failedCall);

} // namespace vantor
