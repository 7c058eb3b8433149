/*
 * Loads a sample file into a wave layer of the song in two stages, so that a file that fails to
 * decode changes nothing. loadSampleFile reads the bytes and passes them to loadSampleBytes, which
 * runs the caller's decoder into a local DecodedSample. Only after a successful decode does
 * replaceLayer swap that layer into the song, and the instrument is named after the swap.
 */
#include "files/sample_loading.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {

constexpr std::string_view LOADING_ERROR = "Loading Error";

bool validTarget(int32_t instrument, int32_t layer) {
    return instrument >= 0 && instrument < MAX_INSTRUMENTS && layer >= 0 && layer < MAX_WAVE_LAYERS;
}

// Raises `waveLoading` for the life of the frame, except for the preview slot.
class WaveLoadingFrame {
public:
    WaveLoadingFrame(Song& song, int32_t instrument) : song_(song), raised_(instrument != PREVIEW_INSTRUMENT) {
        if (raised_) song_.beginWaveLoading();
    }
    ~WaveLoadingFrame() {
        if (raised_) song_.endWaveLoading();
    }
    // A copy would call endWaveLoading a second time for a single beginWaveLoading.
    WaveLoadingFrame(const WaveLoadingFrame&) = delete;
    WaveLoadingFrame& operator=(const WaveLoadingFrame&) = delete;

private:
    Song& song_;
    bool raised_;
};

void nameInstrument(Instrument& instrument, DecodedSample::InstrumentName rule, std::string_view path) {
    switch (rule) {
    case DecodedSample::InstrumentName::Keep: break;
    case DecodedSample::InstrumentName::FileName: setSampleName(instrument.name, path); break;
    case DecodedSample::InstrumentName::FileNameIfEmpty:
        // Only the exact text "empty" counts as unnamed; a blank name is kept as it is.
        if (textOf(instrument.name) == "empty") setSampleName(instrument.name, path);
        break;
    }
}

} // namespace

void setSampleName(char (&field)[32], std::string_view path) {
    // With no slash the whole path is the name; "kits/snare.wav" gives "snare.wav".
    const size_t slash = path.find_last_of('/');
    setTextWholeCharacters(field, slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool allocateLayer(WaveLayer& layer, uint32_t frames, bool stereo, std::string_view path, std::string& problem) {
    layer.dataLeft.reset(new (std::nothrow) int16_t[frames]);
    if (stereo) layer.dataRight.reset(new (std::nothrow) int16_t[frames]);
    // The right array counts only for stereo, as mono asks for none. One failed allocation drops
    // both arrays, so the caller never gets a stereo layer with a single channel.
    if (!layer.dataLeft || (stereo && !layer.dataRight)) {
        layer.dataLeft.reset();
        layer.dataRight.reset();
        problem = formatMessage("%.*s\nThere is not enough memory to load this sample.", int(path.size()), path.data());
        return false;
    }
    layer.length = frames;
    layer.stereo = stereo;
    return true;
}

// An input of 0.5 gives 16384, while 1.0 scales to 32768, one past the largest int16_t, and is
// held at 32767. NaN is caught first because both range comparisons are false for it and it would
// reach the conversion.
int16_t floatToSample16(float x) {
    if (std::isnan(x)) return 0;
    const float scaled = x * 32768.0f;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrint(scaled));
}

std::string noSampleDataProblem(std::string_view path) {
    return formatMessage("%.*s\nThe file holds no sample data.", int(path.size()), path.data());
}

void replaceLayer(Song& song, int32_t instrument, int32_t layer, WaveLayer&& fresh) {
    if (!validTarget(instrument, layer)) return;
    {
        std::lock_guard guard(song.songLock);
        std::swap(song.instruments[instrument].layers[layer], fresh);
    }
    // `fresh` now holds the previous arrays and releases them here, outside the lock.
}

bool loadSampleBytes(Song& song, int32_t instrument, int32_t layer, ByteReader file, std::string_view path,
                     SampleDecoder decode, SampleLoadReport* report) {
    // Checked before decoding, because replaceLayer returns silently on a bad target and the
    // naming below indexes song.instruments directly.
    if (!validTarget(instrument, layer)) return false;
    DecodedSample sample;
    std::string problem;
    switch (decode(file, path, sample, problem)) {
    case DecodeResult::Decoded: break;
    case DecodeResult::NotRecognised:
        if (report) report->reason = problem;
        return false;
    case DecodeResult::Refused:
        if (instrument != PREVIEW_INSTRUMENT) song.messages().show(problem, LOADING_ERROR);
        return false;
    }
    // Raised only once decoding has succeeded; the destructor lowers it on return, after both the
    // swap and the naming.
    WaveLoadingFrame frame(song, instrument);
    replaceLayer(song, instrument, layer, std::move(sample.layer));
    nameInstrument(song.instruments[instrument], sample.instrumentName, path);
    if (report) report->sampleRate = sample.sampleRate;
    return true;
}

bool loadSampleFile(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleDecoder decode,
                    SampleLoadReport* report) {
    if (path.empty() || !validTarget(instrument, layer)) return false;
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readWholeFile(path, bytes, size_t(1) << 31, &error)) {
        if (report) report->reason = fileErrorText(error);
        return false;
    }
    // `bytes` owns the data and outlives this call, which finishes decoding before it returns.
    return loadSampleBytes(song, instrument, layer, ByteReader(bytes.data(), bytes.size()), path, decode, report);
}

} // namespace vantor
