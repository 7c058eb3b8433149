#include "engine/player/player.h"

#include <algorithm>

#include "engine/system/clock.h"
#include "engine/dsp/fast_floor.h"
#include "engine/song/master.h"
#include "engine/system/realtime_section.h"
#include "engine/player/recorded_samples.h"
#include "engine/song/song.h"

namespace vantor {

Player::Player(Song& song) : song_(song), outputBlock_(new float[2 * MAX_REQUEST_FRAMES]()) {}

Player::~Player() {
    // The Song may already be gone: close the recording without touching it.
    recording = false;
    recorder.closeRecording();
}

const float* Player::work(void* context, int32_t& count) { return static_cast<Player*>(context)->render(count); }

void Player::setChunkHook(ChunkHook* hook) {
    std::lock_guard guard(song_.songLock);
    hook_ = hook ? hook : &defaultHook_;
}

void Player::start(int32_t startLine) {
    stop();
    line = std::clamp(startLine, 0, MAX_LINES - 1);
    lineChanged = true;
    const int32_t at = std::clamp<int32_t>(song_.editPosition, 0, MAX_SEQUENCE - 1);
    position = at;
    pattern = song_.playOrder[at];
    song_.resetPlayingTempo();
    samplesToNextLine = song_.playingSamplesPerTick.load();
    stopRecordingAtNextLine_ = false;
    song_.transportLine = 0;
    song_.transportRolling = true;
    linesLeft_ = -1;
    rangeEnded = false;
    playing = true;
}

void Player::setLineLimit(int64_t lines) { linesLeft_ = lines < 0 ? -1 : lines; }

void Player::stop() {
    playing = false;
    song_.transportRolling = false;
    playBlock = false;
    std::lock_guard guard(song_.songLock);
    for (int32_t i = 0; i < MAX_MACHINES; ++i)
        if (Machine* m = song_.machine(i)) m->Stop();
}

// The file is created without the song lock: the audio thread leaves the recorder alone until
// `recording` is set under the lock, which also publishes the opened recorder to it.
bool Player::startRecording(const std::string& path, WavRecorder::WriteMode mode, WavRecorder::Pace pace) {
    if (recording) return false;
    recordingFailed = false;
    if (recorder.openRecording(path, song_.outputRate(), 16, 2, mode, pace) != WavRecorder::OK) {
        recorder.abandonRecording();
        return false;
    }
    std::lock_guard guard(song_.songLock);
    stopRecordingAtNextLine_ = false;
    recording = true;
    return true;
}

// The lock only ends the frames (never under a chunk that is writing); the close waits outside it,
// so the audio thread goes on meanwhile.
void Player::stopRecording() {
    {
        std::lock_guard guard(song_.songLock);
        if (recording) finishRecording();
    }
    recorder.waitUntilClosed();
}

void Player::abandonRecording() {
    {
        std::lock_guard guard(song_.songLock);
        finishRecording(false);
    }
    recorder.waitUntilClosed();
}

void Player::outputStarting(int32_t rate) {
    std::lock_guard guard(song_.songLock);
    song_.setTempo(song_.bpm, song_.ticksPerBeat, rate);
    for (int32_t i = 0; i < MAX_MACHINES; ++i)
        if (Machine* m = song_.machine(i)) m->outputRateChanged(rate);
    if (recording && recorder.rate() != rate) {
        recorder.stopAtOutputRate(rate);
        finishRecording();
        recordingFailed = true;
    }
}

void Player::finishRecording(bool keep) {
    recording = false;
    stopRecordingAtNextLine_ = false;
    recorder.finishWriting(keep);
}

const float* Player::render(int32_t count) {
    float* block = outputBlock_.get();
    int32_t remaining = std::clamp(count, 0, MAX_REQUEST_FRAMES);
    float* cursor = block;
    while (remaining > 0) {
        int32_t chunk = std::min(remaining, MAX_CHUNK_FRAMES);
        if (playing) chunk = std::max(0, std::min<int32_t>(chunk, samplesToNextLine));
        {
            AudioThreadLock guard(song_.songLock);
            executeLine();
            if (chunk > 0) {
                const bool metering = song_.cpuMetering;
                const uint64_t start = metering ? clockNow() : 0;
                song_.forEachActiveMachine([chunk](Machine& m) { m.PreWork(chunk); });
                song_.outputCursor = cursor;
                Machine* master = song_.machine(0);
                if (master && song_.previewPlaying)
                    song_.mixPreview(master->leftBuffer(), master->rightBuffer(), chunk);
                if (!hook_->injectChunk(chunk)) {
                    if (master) master->Work(chunk);
                    else std::fill_n(cursor, 2 * chunk, 0.0f);
                }
                if (metering)
                    song_.cpuTotal =
                        cpuThousandths(clockNow() - start, chunk, song_.outputRate(), song_.ticksPerSecond);
                if (playing && recording) recordChunk(cursor, chunk);
                song_.chunksRendered.fetch_add(1, std::memory_order_release);
                framesRendered_ = framesRendered_ + chunk;
                cursor += 2 * chunk;
                remaining -= chunk;
            }
            song_.outputCursor = nullptr;
        }
        if (playing) samplesToNextLine = samplesToNextLine - chunk;
    }
    return block;
}

void Player::recordChunk(const float* frames, int32_t count) {
    int16_t samples[2 * MAX_CHUNK_FRAMES];
    recordedSamples(frames, samples, 2 * count);
    if (recorder.writeFrames(samples, count) != WavRecorder::OK) {
        // A full disk, the largest WAV size or a disk that fell behind: the file closes with what it
        // holds.
        finishRecording();
        recordingFailed = true;
    }
}

void Player::executeCommand(const PatternEntry& e) {
    switch (e.command) {
    // A parameter of 0 plays as 1; the pattern and the song's set tempo stay as they are.
    case CMD_SET_BPM:
        song_.setPlayingTempo(std::max<int32_t>(e.parameter, 1), song_.playingTicksPerBeat, song_.outputRate());
        break;
    case CMD_SET_TPB:
        song_.setPlayingTempo(song_.playingBpm, std::max<int32_t>(e.parameter, 1), song_.outputRate());
        break;
    case CMD_WIRE_VOLUME:
        if (e.machine == NO_MACHINE) {
            if (Machine* master = song_.machine(0)) master->dryLevel = e.parameter;
        } else if (const int32_t slot = song_.commandBusSlot(e.machine); slot >= 0) {
            song_.machines[slot]->SetWireVolume(slot, e.instrument, e.parameter);
        }
        break;
    case CMD_SET_PAN:
        if (const int32_t slot = song_.commandBusSlot(e.machine); slot >= 0)
            song_.machines[slot]->SetPan(e.parameter / 2);
        break;
    default: break;
    }
}

void Player::executeLine() {
    if (!playing || samplesToNextLine > 0) return;
    if (linesLeft_ == 0) {
        if (recording) finishRecording();
        playing = false;
        linesLeft_ = -1;
        rangeEndFrame_ = framesRendered_.load();
        rangeEnded = true;
        return;
    }
    if (linesLeft_ > 0) linesLeft_ = linesLeft_ - 1;
    // The wrap-around stops a recording when the first line of the repeat is due, so that the
    // recording holds every line of the sequence.
    if (stopRecordingAtNextLine_) {
        if (recording) finishRecording();
        stopRecordingAtNextLine_ = false;
    }
    lineChanged = true;
    song_.forEachActiveMachine([](Machine& m) { m.LineTick(); });

    const int32_t p = pattern < MAX_PATTERNS ? pattern.load() : 0;
    const int32_t l = std::clamp<int32_t>(line, 0, MAX_LINES - 1);
    // A pattern empty since a clear has nothing to execute.
    PatternEntry* cells = song_.writtenLine(p, l);
    const int32_t trackCount = cells ? std::clamp<int32_t>(song_.tracks, 0, MAX_TRACKS) : 0;
    for (int32_t t = 0; t < trackCount; ++t) {
        // The editor may be typing into this cell: each field read once, as it stands.
        PatternEntry e = loadRelaxed(cells[t]);
        if (e.note != NOTE_TWEAK && e.note != NOTE_TWEAK_EFFECT) executeCommand(e);
        if (loadRelaxed(song_.trackMuted[t]) || e.machine == NO_MACHINE || e.machine >= MAX_BUSES) continue;
        const int32_t slot =
            loadRelaxed(e.note == NOTE_TWEAK_EFFECT ? song_.effectBus[e.machine] : song_.generatorBus[e.machine]);
        Machine* m = song_.machine(slot);
        if (m && !m->mute) m->Tick(t, e);
    }

    line = l + 1;
    song_.transportLine = song_.transportLine + 1;
    samplesToNextLine = song_.playingSamplesPerTick.load();
    if (line >= std::clamp(song_.patternLines[p], 1, MAX_LINES)) advanceSequence();
}

void Player::advanceSequence() {
    const int32_t length = std::clamp<int32_t>(song_.playLength, 1, MAX_SEQUENCE);
    const uint8_t* selected = song_.playOrderSelected;
    line = 0;
    int32_t at = position + 1;
    if (playBlock)
        while (at < length && !selected[at]) ++at;
    if (at >= length) {
        if (recording) stopRecordingAtNextLine_ = true;
        at = 0;
        if (playBlock && !selected[0]) {
            // The first selected position; with none selected, position 0 plays.
            int32_t first = 1;
            while (first < length && !selected[first]) ++first;
            at = first < length ? first : 0;
        }
    }
    position = at;
    pattern = song_.playOrder[at];
}

} // namespace vantor
