/*
 * Plays rendered 16-bit stereo audio through an ALSA PCM, block by block, with its settings kept
 * in a store subkey. A start opens the PCM and sizes the ring from the settings; the feeding
 * thread then runs pass at each poll, which renders and writes blocks and samples how far the
 * device has played. A stop ends that thread before closeDevice releases the PCM. Position queries
 * read only the atomic frame count and the base class's play clock, not the PCM. pass reads
 * settings_ without a lock, so the settings may change only while the driver is stopped.
 */
#include "audio/alsa_output_driver.h"

#include <alsa/asoundlib.h>
#include <algorithm>

#include "audio/alsa_pcm_format.h"
#include "engine/system/settings_store.h"

namespace vantor {

namespace {
std::mutex gOutputLock;  // the start/stop lock of every ALSA Output driver
const char* const SUBKEY = "AlsaOutput";
// Positions wrap after 8388608 frames, about 190 seconds at 44100 Hz. Both positions use the same
// mask, so a distance between them must be taken modulo that number.
constexpr uint32_t POSITION_MASK = 0x7FFFFF;
constexpr int32_t MAX_POLL_SLEEP = 1000;
} // namespace

// Clamps to the bounds, so 1 becomes 2 and 12 becomes 8.
int32_t AlsaOutputSettings::fitBlockCount(int32_t n) { return std::clamp(n, MIN_BLOCKS, MAX_BLOCKS); }
int32_t AlsaOutputSettings::fitBlockSize(int32_t n) { return std::clamp(n, MIN_BLOCK_SIZE, MAX_BLOCK_SIZE); }

// A value is in range exactly when fitting leaves it unchanged. The block count is checked first,
// so its message wins when both fields are wrong.
std::string AlsaOutputSettings::validate() const {
    if (blockCount != fitBlockCount(blockCount)) return rangeMessage(MIN_BLOCKS, MAX_BLOCKS);
    if (blockSize != fitBlockSize(blockSize)) return rangeMessage(MIN_BLOCK_SIZE, MAX_BLOCK_SIZE);
    return {};
}

AlsaOutputDriver::AlsaOutputDriver(SettingsStore& store, MessageSink& messages, const AlsaSetup& alsa)
    : ConfigurableDriver(store, messages, alsa, "ALSA Output driver", gOutputLock) {}

// The stop must happen here and not in the base destructor, because it calls this class's
// closeDevice and the feeding thread calls its pass.
AlsaOutputDriver::~AlsaOutputDriver() { Reset(); }

// Fields that cannot be read keep the defaults the caller put in s. The fitting comes after the
// count of successful reads, so a damaged value still counts as stored: a block count of 100
// becomes 8 and the result can still be All.
AlsaOutputDriver::Stored AlsaOutputDriver::loadStored(AlsaOutputSettings& s) const {
    const std::string key = settingsSubkey(SUBKEY);
    if (!store_->keyExists(SETTINGS_KEY) || !store_->keyExists(key)) return Stored::NoKey;
    int ok = 0;
    ok += store_->readInt(key, "NumBlocks", s.blockCount);
    ok += store_->readInt(key, "BlockSize", s.blockSize);
    ok += store_->readInt(key, "DeviceID", s.deviceId);
    ok += store_->readInt(key, "PollSleep", s.pollSleep);
    ok += store_->readInt(key, "Dither", s.dither);
    ok += store_->readInt(key, "SamplesPerSec", s.samplesPerSec);
    // A damaged store must not size the ring beyond what the dialog allows.
    s.blockCount = AlsaOutputSettings::fitBlockCount(s.blockCount);
    s.blockSize = AlsaOutputSettings::fitBlockSize(s.blockSize);
    s.pollSleep = std::clamp(s.pollSleep, 0, MAX_POLL_SLEEP);
    s.samplesPerSec = fitStoredRate(s.samplesPerSec);
    return ok == 6 ? Stored::All : Stored::Some;
}

void AlsaOutputDriver::writeSettings() {
    const std::string key = settingsSubkey(SUBKEY);
    const AlsaOutputSettings s = settings();
    // The chain ends at the first failure, so commit is reached only when each value was written.
    // The rate comes from settings(), which takes it from the driver's live rate field.
    const bool ok = store_->createKey(key) && store_->writeInt(key, "NumBlocks", s.blockCount) &&
                    store_->writeInt(key, "BlockSize", s.blockSize) && store_->writeInt(key, "DeviceID", s.deviceId) &&
                    store_->writeInt(key, "PollSleep", s.pollSleep) && store_->writeInt(key, "Dither", s.dither) &&
                    store_->writeInt(key, "SamplesPerSec", s.samplesPerSec) && store_->commit();
    if (!ok) show("Unable to write configuration to the registry");
}

// An id outside the list, such as one saved when more devices were present, falls back to entry 0.
// That entry exists even on a machine without devices, because the list starts with "default".
std::string AlsaOutputDriver::deviceName() const {
    if (!deviceOverride_.empty()) return deviceOverride_;
    const std::vector<std::string> devices = alsa_->outputDevices();
    const auto id = static_cast<size_t>(settings_.deviceId);
    return settings_.deviceId >= 0 && id < devices.size() ? devices[id] : devices[0];
}

int32_t AlsaOutputDriver::GetWritePos() {
    if (!running()) return 0;
    return static_cast<int32_t>(framesWritten_.load(std::memory_order_relaxed) & POSITION_MASK);
}

int32_t AlsaOutputDriver::GetPlayPos() {
    if (!running()) return 0;
    return static_cast<int32_t>(estimatePlayed(framesWritten_.load(std::memory_order_relaxed)) & POSITION_MASK);
}

bool AlsaOutputDriver::openDevice() {
    const std::string name = deviceName();
    snd_pcm_t* pcm = nullptr;
    // Non-blocking mode also governs later writes, so a full ring cannot hold up the feeding
    // thread.
    int err = alsa_->openPlayback(&pcm, name.c_str(), SND_PCM_NONBLOCK);
    if (err < 0) {
        show(deviceOpenFailure(name, err));
        return false;
    }
    // A frame is two 16-bit samples, 4 bytes, so the default 8192-byte block holds 2048 frames.
    blockFrames_ = std::max(1, settings_.blockSize / 4);
    const int32_t blockCount = std::max(1, settings_.blockCount);
    PcmRequest request;
    request.rate = static_cast<uint32_t>(std::max(1, samplesPerSec.load()));
    request.periodFrames = static_cast<unsigned long>(blockFrames_);
    request.bufferFrames = request.periodFrames * static_cast<unsigned long>(blockCount);
    const char* call = "";
    err = setPcmFormat(pcm, request, call);
    if (err < 0) {
        show(alsaFailure(call, err));
        // pcm_ is not set yet and closeDevice runs only for a driver that started, so the handle
        // has to be closed here.
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    currentBlock_ = 0;
    framesWritten_ = 0;
    lastPlayed_ = 0;
    // The memory is left uninitialised; pass renders a whole block before it writes that block.
    blocks_.reset(new uint32_t[static_cast<size_t>(blockCount) * static_cast<size_t>(blockFrames_)]);
    return true;
}

// Refills blocks while the device has room, then samples the play clock. The sample is taken even
// when nothing was written, so the position estimate is renewed at every poll.
void AlsaOutputDriver::pass() {
    const int32_t blockCount = std::max(1, settings_.blockCount);
    const bool dither = settings_.dither != 0;
    // At most one ring per pass: a device that consumes at once cannot hold the thread.
    for (int32_t done = 0; done < blockCount; ++done) {
        snd_pcm_sframes_t avail = snd_pcm_avail(pcm_);
        // An underrun or a suspend stops the PCM until it is prepared again. Preparing empties the
        // ring, and the next pass starts to refill it.
        if (avail == -EPIPE || avail == -ESTRPIPE) {
            noteUnderrun();
            const int err = snd_pcm_prepare(pcm_);
            if (err < 0) noteFailure("snd_pcm_prepare", err);
            break;
        }
        if (avail < 0) {
            noteFailure("snd_pcm_avail", static_cast<int>(avail));
            break;
        }
        // Blocks are written whole: with 2000 frames free and blocks of 2048, nothing is rendered
        // until a later pass.
        if (avail < blockFrames_) break;
        uint32_t* block = blocks_.get() + static_cast<size_t>(currentBlock_) * static_cast<size_t>(blockFrames_);
        renderInto(block, blockFrames_, dither);
        framesWritten_.fetch_add(static_cast<uint64_t>(blockFrames_), std::memory_order_relaxed);
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, block, static_cast<snd_pcm_uframes_t>(blockFrames_));
        // The device can run dry between the query and the write. The same block is then written
        // once more, so audio that was already rendered is not skipped.
        if (n == -EPIPE) {
            noteUnderrun();
            snd_pcm_prepare(pcm_);
            n = snd_pcm_writei(pcm_, block, static_cast<snd_pcm_uframes_t>(blockFrames_));
        }
        if (n < 0) noteFailure("snd_pcm_writei", static_cast<int>(n));
        currentBlock_ = (currentBlock_ + 1) % blockCount;
    }
    const uint64_t written = framesWritten_.load(std::memory_order_relaxed);
    snd_pcm_sframes_t delay = 0;
    const bool playing = snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING;
    if (playing && snd_pcm_delay(pcm_, &delay) >= 0) {
        // The delay is what was written but not yet heard: 8192 frames written with a delay of
        // 6000 gives 2192 played. The clamp keeps the unsigned subtraction from wrapping, and the
        // maximum keeps the position from moving backwards.
        delay = std::clamp<snd_pcm_sframes_t>(delay, 0, static_cast<snd_pcm_sframes_t>(written));
        lastPlayed_ = std::max(lastPlayed_, written - static_cast<uint64_t>(delay));
    }
    // While the PCM is not running, the last position is passed on as standing still, so the
    // estimate does not advance with time.
    samplePlayed(lastPlayed_, playing);
}

bool AlsaOutputDriver::closeDevice() {
    bool ok = true;
    // Dropping discards the queued audio instead of waiting for it to play. The close is tried
    // even if this fails, and the handle is forgotten in either case.
    int err = snd_pcm_drop(pcm_);
    if (err < 0) {
        show(alsaFailure("snd_pcm_drop", err));
        ok = false;
    }
    err = snd_pcm_close(pcm_);
    if (err < 0) {
        show(alsaFailure("snd_pcm_close", err));
        ok = false;
    }
    pcm_ = nullptr;
    blocks_.reset();
    return ok;
}

} // namespace vantor
