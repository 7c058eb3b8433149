#include "audio/alsa_direct_driver.h"

#include <alsa/asoundlib.h>
#include <algorithm>

#include "audio/alsa_pcm_format.h"
#include "engine/system/settings_store.h"

namespace vantor {

namespace {
std::mutex gDirectLock;  // the start/stop lock of every ALSA Direct driver
const char* const SUBKEY = "AlsaDirect";
// Asks ALSA not to convert rate, channels or sample format on the way to the device.
constexpr int EXCLUSIVE_MODE = SND_PCM_NO_AUTO_RESAMPLE | SND_PCM_NO_AUTO_CHANNELS | SND_PCM_NO_AUTO_FORMAT;
} // namespace

int32_t AlsaDirectSettings::fitBufferCount(int32_t n) { return std::clamp(n, MIN_BUFFERS, MAX_BUFFERS); }
int32_t AlsaDirectSettings::fitBufferSize(int32_t n) { return std::clamp(n, MIN_BUFFER_SIZE, MAX_BUFFER_SIZE); }

std::string AlsaDirectSettings::validate() const {
    // A value is in range exactly when clamping leaves it unchanged. Only the first setting out of
    // range is reported, and an empty text means that both are valid.
    if (bufferCount != fitBufferCount(bufferCount)) return rangeMessage(MIN_BUFFERS, MAX_BUFFERS);
    if (bufferSize != fitBufferSize(bufferSize)) return rangeMessage(MIN_BUFFER_SIZE, MAX_BUFFER_SIZE);
    return {};
}

bool cursorInBlock(int32_t cursor, int32_t playStart, int32_t playEnd) {
    // The block wraps round the buffer's end. With a start of 12288 and an end of 0, cursor 14000
    // is inside and cursor 0 is outside, because both bounds are exclusive.
    if (playEnd < playStart) return cursor > playStart || cursor < playEnd;
    return cursor > playStart && cursor < playEnd;
}

AlsaDirectDriver::AlsaDirectDriver(SettingsStore& store, MessageSink& messages, const AlsaSetup& alsa)
    : ConfigurableDriver(store, messages, alsa, "ALSA Direct driver", gDirectLock) {}

// Done here and not left to a base destructor, from which virtual calls no longer reach this
// class.
AlsaDirectDriver::~AlsaDirectDriver() { Reset(); }

AlsaDirectDriver::Stored AlsaDirectDriver::loadStored(AlsaDirectSettings& s) const {
    const std::string key = settingsSubkey(SUBKEY);
    if (!store_->keyExists(SETTINGS_KEY) || !store_->keyExists(key)) return Stored::NoKey;
    int ok = 0;
    ok += store_->readInt(key, "NumBuffers", s.bufferCount);
    ok += store_->readInt(key, "BufferSize", s.bufferSize);
    ok += store_->readInt(key, "DeviceIndex", s.deviceIndex);
    // A missing name is normal, since writeSettings deletes the value when the name is empty; it
    // is therefore not counted in ok.
    if (!store_->readText(key, "DeviceGuid", s.deviceName, 255)) s.deviceName.clear();
    ok += store_->readByteFlag(key, "Dither", s.dither);
    ok += store_->readByteFlag(key, "Exclusive", s.exclusive);
    ok += store_->readInt(key, "SamplesPerSec", s.samplesPerSec);
    s.bufferCount = AlsaDirectSettings::fitBufferCount(s.bufferCount);
    s.bufferSize = AlsaDirectSettings::fitBufferSize(s.bufferSize);
    s.samplesPerSec = fitStoredRate(s.samplesPerSec);
    // Six is the number of reads added to ok above, and must grow with them. Settings::Some still
    // leaves the counts, sizes and rate fitted to their ranges.
    return ok == 6 ? Stored::All : Stored::Some;
}

void AlsaDirectDriver::writeSettings() {
    const std::string key = settingsSubkey(SUBKEY);
    const AlsaDirectSettings s = settings();
    // The chain stops at the first failure, so commit is reached only when each value before it
    // was written.
    bool ok = store_->createKey(key) && store_->writeInt(key, "NumBuffers", s.bufferCount) &&
              store_->writeInt(key, "BufferSize", s.bufferSize) && store_->writeInt(key, "DeviceIndex", s.deviceIndex);
    ok = ok && (s.deviceName.empty() ? store_->deleteValue(key, "DeviceGuid")
                                     : store_->writeText(key, "DeviceGuid", s.deviceName));
    ok = ok && store_->writeByteFlag(key, "Dither", s.dither) && store_->writeByteFlag(key, "Exclusive", s.exclusive) &&
         store_->writeInt(key, "SamplesPerSec", s.samplesPerSec) && store_->commit();
    if (!ok) show("Unable to write configuration to the registry");
}

// An override wins over the stored name. With neither, exclusive mode opens the first card's
// hardware directly, and shared mode uses ALSA's default device.
std::string AlsaDirectDriver::deviceName() const {
    if (!deviceOverride_.empty()) return deviceOverride_;
    if (!settings_.deviceName.empty()) return settings_.deviceName;
    return settings_.exclusive ? "hw:0,0" : "default";
}

int32_t AlsaDirectDriver::GetWritePos() {
    if (!running()) return 0;
    // Frames committed, wrapped to the buffer and turned into bytes at 4 a frame: 5000 frames in a
    // buffer of 4096 give 904, so byte 3616.
    return static_cast<int32_t>(committedShared_.load(std::memory_order_relaxed) % bufferFrames_ * 4);
}

int32_t AlsaDirectDriver::GetPlayPos() {
    if (!running()) return 0;
    return static_cast<int32_t>(estimatePlayed(committedShared_.load(std::memory_order_relaxed)) % bufferFrames_ * 4);
}

bool AlsaDirectDriver::openDevice() {
    const std::string name = deviceName();
    snd_pcm_t* pcm = nullptr;
    int err = alsa_->openPlayback(&pcm, name.c_str(), SND_PCM_NONBLOCK | (settings_.exclusive ? EXCLUSIVE_MODE : 0));
    if (err < 0) {
        show(deviceOpenFailure(name, err));
        return false;
    }
    const int32_t blockFrames = std::max(1, settings_.bufferSize / 4);
    blockCount_ = std::max(1, settings_.bufferCount);
    PcmRequest request;
    request.mmap = true;
    request.manualStart = true;  // the refill pass starts the device once the first blocks are in
    request.rate = static_cast<uint32_t>(std::max(1, samplesPerSec.load()));
    request.periodFrames = static_cast<unsigned long>(blockFrames);
    request.bufferFrames = request.periodFrames * static_cast<unsigned long>(blockCount_);
    const char* call = "";
    err = setPcmFormat(pcm, request, call);
    if (err < 0) {
        show(alsaFailure(call, err));
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    bufferFrames_ = request.bufferFrames;
    totalBytes_ = static_cast<int32_t>(request.bufferFrames * 4);
    blockBytes_ = blockFrames * 4;
    if (settings_.exclusive) writeSettings();
    playStart_ = 0;
    playEnd_ = blockBytes_ < totalBytes_ ? blockBytes_ : totalBytes_ - 1;
    writeOffset_ = 0;
    blocksDue_ = blockCount_;
    bufferPlaying_ = false;
    committed_ = 0;
    committedShared_ = 0;
    blocksWritten_ = 0;
    return true;
}

// The device's equivalent of restoring a lost buffer: prepare it again after an underrun or a
// suspend; it then plays again from the block being written.
bool AlsaDirectDriver::restore() {
    noteUnderrun();
    // The device needs an explicit start after being prepared, and pass gives one only when this
    // flag was clear.
    bufferPlaying_ = false;
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_SUSPENDED) snd_pcm_resume(pcm_);
    const int err = snd_pcm_prepare(pcm_);
    if (err < 0) {
        noteFailure("snd_pcm_prepare", err);
        return false;
    }
    // The device now plays on from what was committed last: the next block goes there.
    writeOffset_ = static_cast<int32_t>(committed_ % bufferFrames_ * 4);
    playStart_ = writeOffset_;
    const int32_t blockEnd = blockBytes_ < totalBytes_ ? blockBytes_ : totalBytes_ - 1;
    // For a buffer of 16384 bytes and blocks of 4096, a start of 12288 gives an end of 0, the
    // wrapped case of cursorInBlock.
    playEnd_ = (playStart_ + blockEnd) % totalBytes_;
    return true;
}

// Locks one block at the write offset (in one or two parts at the wrap), renders into it and commits
// it. False when the device has no room for a whole block yet or the lock failed.
bool AlsaDirectDriver::writeBlock() {
    const snd_pcm_uframes_t blockFrames = static_cast<snd_pcm_uframes_t>(blockBytes_ / 4);
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    if ((avail == -EPIPE || avail == -ESTRPIPE) && restore()) avail = snd_pcm_avail_update(pcm_);
    if (avail < 0) {
        noteFailure("snd_pcm_avail_update", static_cast<int>(avail));
        return false;
    }
    // Too little room is no failure, so nothing is noted; pass keeps the block due.
    if (static_cast<snd_pcm_uframes_t>(avail) < blockFrames) return false;
    snd_pcm_uframes_t remaining = blockFrames;
    // ALSA hands out only contiguous frames: a block of 1024 that begins 512 frames before the
    // buffer's end takes two turns of 512.
    while (remaining > 0) {
        const snd_pcm_channel_area_t* areas = nullptr;
        snd_pcm_uframes_t offset = 0, frames = remaining;
        int err = snd_pcm_mmap_begin(pcm_, &areas, &offset, &frames);
        if ((err == -EPIPE || err == -ESTRPIPE) && restore()) return false;  // the next pass refills
        if (err < 0 || frames == 0) {
            noteFailure("snd_pcm_mmap_begin", err < 0 ? err : -EAGAIN);
            return false;
        }
        // The area's start is given in bits, hence the division by 8. The offset is in frames and
        // is added to a 32-bit pointer, one element for each 4-byte frame.
        auto* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(areas[0].addr) + areas[0].first / 8) + offset;
        renderInto(target, static_cast<int32_t>(frames), settings_.dither);
        const snd_pcm_sframes_t done = snd_pcm_mmap_commit(pcm_, offset, frames);
        if ((done == -EPIPE || done == -ESTRPIPE) && restore()) return false;
        if (done < 0 || static_cast<snd_pcm_uframes_t>(done) != frames) {
            noteFailure("snd_pcm_mmap_commit", done < 0 ? static_cast<int>(done) : -EIO);
            return false;
        }
        remaining -= frames;
        // Counted part by part, so that restore resumes at the right place if the second part
        // fails. The shared copy is updated only after a whole block.
        committed_ += frames;
    }
    committedShared_.store(committed_, std::memory_order_relaxed);
    blocksWritten_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void AlsaDirectDriver::pass() {
    // At most one buffer's worth per pass: a device that consumes at once cannot hold the thread.
    for (int32_t written = 0; written < blockCount_;) {
        const bool wasPlaying = bufferPlaying_;
        // Unlike snd_pcm_avail_update, this call synchronises with the hardware first, so the
        // cursor worked out from it is current.
        snd_pcm_sframes_t avail = snd_pcm_avail(pcm_);
        if ((avail == -EPIPE || avail == -ESTRPIPE) && restore()) avail = snd_pcm_avail(pcm_);
        if (avail < 0) {
            noteFailure("snd_pcm_avail", static_cast<int>(avail));
            break;
        }
        // The play position is committed + avail - buffer size, and the modulo makes the
        // subtraction needless: 5000 + 1000 in a buffer of 4096 gives frame 1904, byte 7616.
        const auto cursor = static_cast<int32_t>((committed_ + static_cast<uint64_t>(avail)) % bufferFrames_ * 4);
        if (cursorInBlock(cursor, playStart_, playEnd_)) break;
        int32_t due = blocksDue_;
        while (due > 0 && writeBlock()) {
            --due;
            ++written;
            writeOffset_ = (writeOffset_ + blockBytes_) % totalBytes_;
            playStart_ = (playStart_ + blockBytes_) % totalBytes_;
            playEnd_ = (playEnd_ + blockBytes_) % totalBytes_;
        }
        if (due > 0) {
            blocksDue_ = due;  // the rest follows when the device has room
            break;
        }
        // After the first fill, one block falls due each time the cursor leaves the play block.
        blocksDue_ = 1;
        if (!wasPlaying) {
            const int err = snd_pcm_start(pcm_);
            if (err < 0) {
                noteFailure("snd_pcm_start", err);
                break;
            }
            bufferPlaying_ = true;
        }
    }
    const snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    // Frames played are those committed less those still queued. After an underrun avail can
    // exceed the buffer, so it is capped to keep the result from passing committed_; before the
    // buffer has filled, the maximum below guards against a negative count.
    const int64_t played = avail < 0 ? 0
                                     : static_cast<int64_t>(committed_) +
                                           std::min<int64_t>(avail, static_cast<int64_t>(bufferFrames_)) -
                                           static_cast<int64_t>(bufferFrames_);
    samplePlayed(static_cast<uint64_t>(std::max<int64_t>(0, played)), snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING);
}

bool AlsaDirectDriver::closeDevice() {
    // Dropping stops the device at once and discards what is still queued, so closing does not
    // wait for it to play out.
    if (bufferPlaying_) snd_pcm_drop(pcm_);
    bufferPlaying_ = false;
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    return true;
}

} // namespace vantor
