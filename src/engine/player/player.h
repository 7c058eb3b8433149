#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/player/chunk_hook.h"
#include "engine/song/limits.h"
#include "engine/song/pattern_entry.h"
#include "engine/system/relaxed.h"
#include "engine/disk/wav_recorder.h"

namespace vantor {

class Song;

// Renders the Song in chunks of at most 256 frames that end exactly where a pattern line is due.
// `work` runs on the audio driver's thread; `start`, `stop` and the recording calls on the
// user-interface thread (or the MIDI thread for `stop`) without the song lock.
class Player {
public:
    explicit Player(Song& song);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The render callback of the audio drivers: context is the Player; count (at most 32768) is left
    // unchanged. Returns count interleaved stereo frames.
    static const float* work(void* context, int32_t& count);
    const float* render(int32_t count);

    void start(int32_t startLine);
    void stop();
    // A render of part of the sequence, set after `start` on the thread that renders: once `lines`
    // more lines have played, the next line that falls due is not played. The sequence stops there
    // (`playing` false, `rangeEnded` set, `rangeEndFrame` the frames rendered until then) while the
    // machines go on sounding. `start` removes the limit.
    void setLineLimit(int64_t lines);
    // Frames rendered since the Player was made (audio thread).
    int64_t framesRendered() const { return framesRendered_; }
    int64_t rangeEndFrame() const { return rangeEndFrame_; }
    // Lines the limit still lets play (0 without a limit).
    int64_t linesLeft() const { return std::max<int64_t>(linesLeft_, 0); }
    // A disk recording writes the file as it grows; a render replaces the file only when complete
    // (WavRecorder). An offline render (frames asked for faster than real time, not by an audio
    // driver) waits for the disk rather than stopping. False when the recorder cannot open the file.
    bool startRecording(const std::string& path,
                        WavRecorder::WriteMode mode = WavRecorder::WriteMode::InPlace,
                        WavRecorder::Pace pace = WavRecorder::Pace::RealTime);
    // Stops a recording and waits until its file is closed, also when the audio thread stopped it.
    void stopRecording();
    // Ends a recording without keeping it (a render that was interrupted keeps the previous file).
    void abandonRecording();

    // The output is about to run at `rate` (user-interface thread, before the driver's first callback):
    // the song's timing and the machines follow it; a recording made at another rate stops there, as
    // a failure the recorder explains (a WAV file has one rate).
    void outputStarting(int32_t rate);

    // The MIDI input's chunk hook; null restores the do-nothing default.
    void setChunkHook(ChunkHook* hook);

    Song& song() const { return song_; }
    const float* output() const { return outputBlock_.get(); }

    Relaxed<bool> playBlock{false};
    Relaxed<bool> playing{false};
    Relaxed<bool> recording{false};
    // Set when a write failed, the file reached the largest WAV size or the disk fell behind: the
    // audio thread stopped the recording and the recorder's writer closes the file (once
    // recorder.isWriting() is false, recorder.failureText() says why); cleared by the next
    // startRecording.
    Relaxed<bool> recordingFailed{false};
    Relaxed<bool> lineChanged{false};
    Relaxed<int32_t> line{0};
    Relaxed<int32_t> position{0};
    Relaxed<int32_t> pattern{0};
    Relaxed<int32_t> samplesToNextLine{0};
    Relaxed<bool> rangeEnded{false};
    WavRecorder recorder;

private:
    void executeLine();
    void executeCommand(const PatternEntry& entry);
    void advanceSequence();
    void recordChunk(const float* frames, int32_t count);
    // With the song lock held or on the audio thread; never waits. `keep` false drops a render's temporary file.
    void finishRecording(bool keep = true);

    Song& song_;
    std::unique_ptr<float[]> outputBlock_;  // 2 * MAX_REQUEST_FRAMES floats
    ChunkHook defaultHook_;
    ChunkHook* hook_ = &defaultHook_;
    Relaxed<bool> stopRecordingAtNextLine_{false};  // set at the wrap-around, acted on by the next line
    Relaxed<int64_t> linesLeft_{-1};                 // -1: no limit
    Relaxed<int64_t> framesRendered_{0};
    Relaxed<int64_t> rangeEndFrame_{0};
};

} // namespace vantor
