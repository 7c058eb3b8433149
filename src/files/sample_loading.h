#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/disk/byte_reader.h"
#include "engine/song/instrument.h"

namespace vantor {

class Song;

// What a sample decoder makes of a file before the song is touched.
struct DecodedSample {
    // The instrument takes the sample file's name (without its directory), always or while "empty".
    enum class InstrumentName { Keep, FileName, FileNameIfEmpty };

    WaveLayer layer;  // a reset layer with the decoded length, data, stereo, loop fields and name
    InstrumentName instrumentName = InstrumentName::Keep;
    uint32_t sampleRate = 0;  // the rate the file states, 0 when it states none
};

// The rate the Sampler plays every wave layer at, whatever rate its sample was made at.
constexpr uint32_t SAMPLER_LAYER_RATE = 44100;

// What a load tells its caller beyond success or failure.
struct SampleLoadReport {
    // Why nothing loaded, when no message said it: the system's reason for an unreadable file, or
    // "not a WAV file" and the like for a file the loader does not recognise.
    std::string reason;
    uint32_t sampleRate = 0;  // the loaded sample's own rate, 0 when the file states none
};

// The name a sample file gives a wave layer and an instrument: its name without the directory, cut to
// whole characters that fit the field.
void setSampleName(char (&field)[32], std::string_view path);

enum class DecodeResult {
    Decoded,
    NotRecognised,  // not a file of this kind: fails without a message, `problem` saying so
    Refused,        // a file of this kind that cannot be loaded: fails with `problem` shown
};

using SampleDecoder = DecodeResult (*)(ByteReader file, std::string_view path, DecodedSample& out,
                                       std::string& problem);

// The frame both sample loaders share, on the user-interface thread: decodes the whole file first, then
// installs the new layer. Slots other than PREVIEW_INSTRUMENT raise `waveLoading` around the install;
// every slot swaps the new layer in under songLock and frees the old sample memory after unlocking, so
// the audio thread never sees a layer half replaced nor reads released memory. A failed load leaves the
// layer untouched. An empty path or an unreadable file fails without a message; a refused file reports
// its problem, except in the preview slot (the open dialog previews every file the user passes over).
// `report`, when given, is filled in either way.
bool loadSampleFile(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleDecoder decode,
                    SampleLoadReport* report = nullptr);
bool loadSampleBytes(Song& song, int32_t instrument, int32_t layer, ByteReader file, std::string_view path,
                     SampleDecoder decode, SampleLoadReport* report = nullptr);

// Replaces a layer by `fresh` under songLock; the previous arrays are released after the lock is let go.
void replaceLayer(Song& song, int32_t instrument, int32_t layer, WaveLayer&& fresh);

// Allocates the arrays of a layer of `frames` frames (both when stereo) without throwing and sets its
// length and stereo flag; false, with `problem` set and the layer left empty, when memory is short.
bool allocateLayer(WaveLayer& layer, uint32_t frames, bool stereo, std::string_view path, std::string& problem);

// A float sample in -1..1 as a 16-bit one: scaled by 32768, rounded, held to the 16-bit range; NaN is 0.
int16_t floatToSample16(float x);

// The problem of a file that yields no sample frames.
std::string noSampleDataProblem(std::string_view path);

} // namespace vantor
