#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/song/engine_settings.h"
#include "engine/song/instrument.h"
#include "engine/song/limits.h"
#include "engine/song/machine.h"
#include "engine/song/pattern_entry.h"
#include "engine/system/relaxed.h"
#include "engine/system/song_mutex.h"

namespace vantor {

class MachineFactory;
class MessageSink;

// The whole document: one fixed-size record. There is one Song for the life of the process; new
// songs and loads reset and refill it. Operations run on the user-interface thread unless noted.
class Song {
public:
    Song(const MachineFactory& factory, EngineSettings& settings, MessageSink& messages);
    ~Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    const MachineFactory& factory() const { return *factory_; }
    EngineSettings& settings() const { return *settings_; }
    MessageSink& messages() const { return *messages_; }
    int32_t outputRate() const { return settings_->samplesPerSec; }

    // Machines.
    bool createMachine(int32_t type, int32_t x, int32_t y, const char* libraryPath);
    // Places a machine built elsewhere (a test machine, the loader's) exactly as createMachine does:
    // lowest free slot (from 0 for the Master, from 1 otherwise), Init, position, selection. Returns the
    // slot, or -1 when there is none (the machine is destroyed).
    int32_t placeMachine(std::unique_ptr<Machine> machine, int32_t x, int32_t y);
    // Puts a machine into a given free slot and publishes it (the song loader). False if the slot is
    // taken or out of range.
    bool installMachine(int32_t slot, std::unique_ptr<Machine> machine);
    void deleteMachine(int32_t index);  // takes songLock
    // Takes a machine out of the song as deletion does (wires to it and its bus entry cleared, under
    // songLock) and hands it over whole, its own wires kept; null for an empty slot. The caller
    // destroys it (not under the lock) or installs it again.
    std::unique_ptr<Machine> detachMachine(int32_t index);
    void deleteAllMachines();
    // Wires source's output to destination's input. Refuses a generator destination, a wire that
    // exists, full slots, invalid machines, and a wire that would close a cycle.
    bool connect(int32_t source, int32_t destination);
    bool isActive(int32_t slot) const { return slot >= 0 && slot < MAX_MACHINES && machineActive[slot]; }
    Machine* machine(int32_t slot) const { return isActive(slot) ? machines[slot].get() : nullptr; }
    // Calls f(Machine&) for every active machine in slot order (the Player's per-chunk walks, song lock held).
    template <typename F>
    void forEachActiveMachine(F&& f) const {
        for (int32_t word = 0; word < MAX_MACHINES / 64; ++word)
            for (uint64_t bits = activeBits_[word]; bits != 0; bits &= bits - 1)
                if (Machine* m = machines[word * 64 + __builtin_ctzll(bits)].get()) f(*m);
    }
    // The slot a command bus number names (0..63 generatorBus, 64..127 effectBus) when that slot is
    // active, otherwise -1.
    int32_t commandBusSlot(int32_t bus) const;
    int32_t firstFreeGeneratorBus() const;
    int32_t firstFreeEffectBus() const;

    // Patterns and tempo. After a clear a pattern is empty without its cells being written: the
    // first non-const cell() of it writes them (every cell empty), and until then the const cell()
    // reads a shared empty pattern. A pattern's cells lie line after line, a line's side by side.
    static constexpr size_t PATTERN_CELLS = size_t(MAX_LINES) * MAX_TRACKS;
    PatternEntry& cell(int32_t pattern, int32_t line, int32_t track) {
        if (!patternWritten_[pattern].load(std::memory_order_acquire)) writeEmptyPattern(pattern);
        return patterns_.get()[pattern * PATTERN_CELLS + size_t(line) * MAX_TRACKS + track];
    }
    const PatternEntry& cell(int32_t pattern, int32_t line, int32_t track) const {
        const PatternEntry* cells =
            patternWritten_[pattern].load(std::memory_order_acquire) ? patterns_.get() + pattern * PATTERN_CELLS
                                                                     : EMPTY_PATTERN;
        return cells[size_t(line) * MAX_TRACKS + track];
    }
    // The audio thread's view of a line: its cells, or null while the pattern is empty since a clear
    // (then every cell is empty). Never writes a pattern out.
    PatternEntry* writtenLine(int32_t pattern, int32_t line) {
        if (!patternWritten_[pattern].load(std::memory_order_acquire)) return nullptr;
        return patterns_.get() + pattern * PATTERN_CELLS + size_t(line) * MAX_TRACKS;
    }
    bool resizePattern(int32_t pattern, const char* name, int32_t lines, bool adapt);
    // The song's tempo as the user sets it (and the file stores it); it also becomes the tempo that
    // plays.
    void setTempo(int32_t bpm, int32_t ticksPerBeat, int32_t sampleRate);
    // The tempo that plays, as the tempo commands change it while the song plays; the set tempo and
    // what Save writes stay as they were. Audio thread.
    void setPlayingTempo(int32_t bpm, int32_t ticksPerBeat, int32_t sampleRate);
    // Playback starts at the set tempo.
    void resetPlayingTempo();
    int32_t usedPatternCount() const;

    void newSong();
    void clearPatterns();
    void clearSongState();

    // Instruments.
    void resetLayer(int32_t instrument, int32_t layer);
    void resetInstrument(int32_t instrument);
    void resetAllInstruments();

    // The wave-loading guard of a loader that replaces sample memory of any slot but the preview slot:
    // raises `waveLoading`, then waits until the audio thread has rendered a whole chunk with the flag
    // up (so every rendered Sampler has silenced its voices), at most 256 ms, and not at all while no
    // audio thread is attached. Takes songLock briefly. endWaveLoading lowers the flag; call it on every exit.
    void beginWaveLoading();
    void endWaveLoading() { waveLoading = false; }

    // Sample preview of the sample-open dialog; mixPreview runs on the audio thread.
    void startPreview();
    void mixPreview(float* left, float* right, int32_t count);

    // The "AutoStop Machines" switch: switching it off wakes every active machine.
    void setAutoStop(bool on);

    // The lock the audio thread holds for each chunk; no path takes it twice.
    void lock() { songLock.lock(); }
    void unlock() { songLock.unlock(); }

    // Fields, in the record's order.
    int32_t soloMachine = 0;
    uint8_t genMode = 0;
    bool hasFile = false;
    char fileName[256] = "Untitled.vnt";
    int32_t soloTrack = -1;
    SongMutex songLock;
    char title[64] = {};
    char author[64] = {};
    char comments[256] = {};
    Relaxed<bool> tweakRepaint{false};
    // Where the Player stands, for plug-ins that follow the song: whether it plays and the lines it
    // executed since it started. Written by the Player, read by machines on the audio thread.
    Relaxed<bool> transportRolling{false};
    Relaxed<int64_t> transportLine{0};
    Relaxed<int32_t> cpuTotal{0};
    // Raised while something shows the CPU figures (the CPU monitor): only then do the machines and the
    // Player read the clock for `cpu` and `cpuTotal`, which otherwise keep their last values (a machine's
    // `cpu` reads 0). Any thread, no lock.
    Relaxed<bool> cpuMetering{false};
    uint32_t ticksPerSecond;
    int32_t lastPatternLines = -1;
    Relaxed<int32_t> bpm{125};
    Relaxed<int32_t> ticksPerBeat{4};
    Relaxed<int32_t> samplesPerTick{5292};
    // What plays: the set tempo above until a tempo command changes it; the machines and the plug-ins
    // time themselves by these.
    Relaxed<int32_t> playingBpm{125};
    Relaxed<int32_t> playingTicksPerBeat{4};
    Relaxed<int32_t> playingSamplesPerTick{5292};
    int32_t reserved0 = 0;
    uint8_t reserved1 = 0;
    Relaxed<bool> waveLoading{false};
    uint8_t octave = 4;
    uint8_t effectBus[MAX_BUSES];
    uint8_t generatorBus[MAX_BUSES];
    char lastPatternName[256] = "Untitled";
    Relaxed<int32_t> editPosition{0};
    Relaxed<int32_t> playLength{1};
    uint8_t playOrder[MAX_SEQUENCE] = {};
    uint8_t playOrderSelected[MAX_SEQUENCE] = {};
    int32_t patternLines[MAX_PATTERNS];
    char patternName[MAX_PATTERNS][32];
    Relaxed<int32_t> tracks{16};
    Relaxed<int32_t> currentInstrument{0};  // also read by the MIDI input's thread
    std::unique_ptr<Instrument[]> instruments;  // MAX_INSTRUMENTS
    uint8_t trackMuted[MAX_TRACKS] = {};
    int32_t currentLayer = 0;
    Relaxed<bool> machinesBusy{false};
    Relaxed<bool> machineActive[MAX_MACHINES];
    std::unique_ptr<Machine> machines[MAX_MACHINES];
    Relaxed<int32_t> selectedGeneratorBus{0};  // also read by the MIDI input's thread
    int32_t cursorTrack = 0;
    Relaxed<int32_t> previewPosition{0};
    Relaxed<bool> previewPlaying{false};
    Relaxed<int32_t> previewLength{0};

    // Machine most recently created or picked in the machine view; -1 at start-up.
    int32_t selectedMachine = -1;

    // Where the Master's Work writes its chunk: the Player's output block at its write position
    // (audio thread only).
    float* outputCursor = nullptr;
    // Chunks the audio thread has rendered; the wave-loading guard watches it.
    std::atomic<uint64_t> chunksRendered{0};
    // Set while an audio driver's thread may call the Player (whoever enables the output sets it).
    Relaxed<bool> audioAttached{false};

    // True when a wire from source to destination would close a cycle: source is already reachable
    // downstream of destination through connected output slots.
    bool wouldCloseCycle(int32_t source, int32_t destination) const;

private:
    void writeEmptyPattern(int32_t pattern);
    void unlinkMachine(int32_t index);
    std::unique_ptr<Machine> detachLocked(int32_t index);
    void setActive(int32_t slot, bool active);  // with songLock held

    // machineActive as a bit set, for walks that skip the empty slots; changed and read under songLock.
    static_assert(MAX_MACHINES % 64 == 0);
    uint64_t activeBits_[MAX_MACHINES / 64] = {};

    // MAX_PATTERNS patterns of cells, allocated without being touched: only the patterns written out
    // since the last clear (patternWritten_) hold meaningful cells, and only their pages are ever faulted in.
    struct FreeCells {
        void operator()(PatternEntry* cells) const;
    };
    std::unique_ptr<PatternEntry, FreeCells> patterns_;
    std::atomic<bool> patternWritten_[MAX_PATTERNS] = {};
    static const PatternEntry EMPTY_PATTERN[PATTERN_CELLS];

    const MachineFactory* factory_;
    EngineSettings* settings_;
    MessageSink* messages_;
};

} // namespace vantor
