/*
 * Decodes FLAC, AIFF and Ogg Vorbis bytes held in memory into a 16-bit wave layer through
 * libsndfile. The bytes are wrapped in a MemoryFile served by callbacks, opened as a SoundFile,
 * and checked for container and channel count. Then all frames are gathered interleaved and split
 * into the layer's channels, and the loop is read from the same handle. A missing library or
 * another container gives NotRecognised, while a recognised file that cannot be used gives
 * Refused.
 */
#include "files/sound_file_loader.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "engine/system/messages.h"
#include "files/sound_file_library.h"

namespace vantor {

namespace {

// libsndfile reads the file's bytes from memory through these callbacks.
struct MemoryFile {
    // The bytes are borrowed, so they must outlive the handle reading them. The callbacks keep
    // `position` between 0 and `size`.
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* file) { return static_cast<MemoryFile*>(file)->size; }

sf_count_t memorySeek(sf_count_t offset, int whence, void* file) {
    auto* m = static_cast<MemoryFile*>(file);
    const sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? m->size : 0;
    // Bounding the offset first keeps the sum below from overflowing. With size 100 and position
    // 40, a relative seek of 70 passes here, but its target of 110 is refused below and the
    // position stays at 40.
    if (offset > m->size || offset < -m->size) return -1;
    const sf_count_t target = base + offset;
    if (target < 0 || target > m->size) return -1;
    m->position = target;
    return target;
}

sf_count_t memoryRead(void* target, sf_count_t count, void* file) {
    auto* m = static_cast<MemoryFile*>(file);
    // A read near the end is cut short: at position 90 of 100, a request for 64 bytes yields 10. A
    // negative count reads nothing.
    const sf_count_t n = std::clamp<sf_count_t>(m->size - m->position, 0, std::max<sf_count_t>(count, 0));
    std::copy_n(m->data + m->position, n, static_cast<uint8_t*>(target));
    m->position += n;
    return n;
}

// The handle is opened for reading only; this fills the write entry of the callback table.
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* file) { return static_cast<MemoryFile*>(file)->position; }

// Owns one libsndfile handle and closes it on every way out of the decoder. Copying is deleted
// because two owners would close the same handle twice. A failed open leaves the handle null,
// which the caller has to test.
class SoundFile {
public:
    SoundFile(const SoundFileLibrary& sf, MemoryFile& file, SF_INFO& info) : sf_(sf) {
        SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
        handle_ = sf_.openVirtual(&io, SFM_READ, &info, &file);
    }
    ~SoundFile() {
        if (handle_) sf_.close(handle_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return handle_; }

private:
    const SoundFileLibrary& sf_;
    SNDFILE* handle_ = nullptr;
};

// The mask drops the encoding and byte order bits, leaving the container. libsndfile opens more
// kinds than these three, and those are turned away here.
bool acceptedContainer(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_FLAC || major == SF_FORMAT_AIFF || major == SF_FORMAT_OGG;
}

// Files with these encodings are read as floats and converted by floatToSample16, as the WAV
// loader does; the others are read directly as 16-bit integers.
bool decodesToFloat(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS: return true;
    default: return false;
    }
}

// Reads every frame the file yields, interleaved, up to MAX_SOUND_FILE_FRAMES; false when the file
// decodes to more, or memory runs short.
bool readFrames(const SoundFileLibrary& sf, SNDFILE* file, int channels, bool asFloat, std::vector<int16_t>& samples) {
    constexpr sf_count_t BLOCK_FRAMES = 16384;
    // Only the buffer for the chosen sample type gets memory; for stereo it holds 32768 values.
    std::vector<float> floats(asFloat ? size_t(BLOCK_FRAMES) * channels : 0);
    std::vector<int16_t> shorts(asFloat ? 0 : size_t(BLOCK_FRAMES) * channels);
    for (;;) {
        const sf_count_t got = asFloat ? sf.readFloat(file, floats.data(), BLOCK_FRAMES)
                                       : sf.readShort(file, shorts.data(), BLOCK_FRAMES);
        // Zero ends the loop at the end of the data, and whatever was decoded before that is kept.
        if (got <= 0) return true;
        const size_t count = size_t(got) * channels;
        // Tested before the block is appended, so `samples` stays within the limit. The vector
        // counts values and not frames: 32768 stereo values are 16384 frames.
        if (samples.size() / channels + size_t(got) > MAX_SOUND_FILE_FRAMES) return false;
        if (asFloat)
            std::transform(floats.begin(), floats.begin() + count, std::back_inserter(samples), floatToSample16);
        else
            samples.insert(samples.end(), shorts.begin(), shorts.begin() + count);
    }
}

void readLoop(const SoundFileLibrary& sf, SNDFILE* file, WaveLayer& layer) {
    SF_INSTRUMENT instrument{};
    if (sf.command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE) return;
    // SF_INSTRUMENT has room for 16 loops, so the clamp keeps a count taken from the file inside
    // the array.
    const int loops = std::clamp(instrument.loop_count, 0, 16);
    for (int i = 0; i < loops; ++i) {
        if (instrument.loops[i].mode == SF_LOOP_NONE) continue;
        // A layer loops forward only: backward and alternating loops play forward over the same frames.
        layer.loopStart = instrument.loops[i].start;
        layer.loopEnd = instrument.loops[i].end;
        layer.loopType = LOOP_FORWARD;
        return;
    }
}

} // namespace

DecodeResult decodeSoundFile(ByteReader bytes, std::string_view path, DecodedSample& out, std::string& problem) {
    const SoundFileLibrary* sf = soundFileLibrary();
    if (!sf) {
        problem = std::string("FLAC, AIFF and Ogg Vorbis files cannot be read here: ") + soundFileLibraryError();
        return DecodeResult::NotRecognised;
    }
    MemoryFile memory{bytes.data(), static_cast<sf_count_t>(bytes.size())};
    SF_INFO info{};
    SoundFile file(*sf, memory, info);
    if (!file.get() || !acceptedContainer(info.format)) {
        problem = "not a FLAC, AIFF or Ogg Vorbis file";
        return DecodeResult::NotRecognised;
    }
    if (info.channels != 1 && info.channels != 2) {
        problem = formatMessage("%.*s\nThis sample has %d channels. Vantor loads mono and stereo samples.",
                                int(path.size()), path.data(), info.channels);
        return DecodeResult::Refused;
    }
    std::vector<int16_t> samples;
    bool complete = false;
    // Growing the sample vector can run out of memory long before the frame limit, and that
    // becomes a message to the user instead of an exception.
    try {
        complete = readFrames(*sf, file.get(), info.channels, decodesToFloat(info.format), samples);
    } catch (const std::bad_alloc&) {
        problem = formatMessage("%.*s\nThere is not enough memory to load this sample.", int(path.size()), path.data());
        return DecodeResult::Refused;
    }
    if (!complete) {
        problem = formatMessage("%.*s\nThe sample is longer than %u frames.", int(path.size()), path.data(),
                                MAX_SOUND_FILE_FRAMES);
        return DecodeResult::Refused;
    }
    const size_t channels = size_t(info.channels);
    // The frame limit of 2^28 makes the narrowing to 32 bits lossless.
    const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
    if (frames == 0) {
        problem = noSampleDataProblem(path);
        return DecodeResult::Refused;
    }
    WaveLayer& layer = out.layer;
    if (!allocateLayer(layer, frames, channels == 2, path, problem)) return DecodeResult::Refused;
    // The second target is used for stereo only. Frame 3 of a stereo file takes values 6 and 7,
    // which become left[3] and right[3].
    int16_t* targets[2] = {layer.dataLeft.get(), layer.dataRight.get()};
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c) targets[c][f] = samples[f * channels + c];
    readLoop(*sf, file.get(), layer);
    setSampleName(layer.name, path);
    out.instrumentName = DecodedSample::InstrumentName::FileName;
    out.sampleRate = info.samplerate > 0 ? static_cast<uint32_t>(info.samplerate) : 0;
    return DecodeResult::Decoded;
}

bool loadSoundFile(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleLoadReport* report) {
    return loadSampleFile(song, instrument, layer, path, decodeSoundFile, report);
}

} // namespace vantor
