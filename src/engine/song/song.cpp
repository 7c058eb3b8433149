/*
 * Holds the song that the user interface edits while the audio thread renders it: machines and
 * their wires, patterns, tempo, instruments and the sample preview. A new machine is prepared in
 * its slot first and becomes visible when setActive marks it under songLock; removal through
 * detachLocked cuts the neighbours' wires before the slot is marked empty. connect, the tempo
 * setters and the preview store their fields without that lock, which makes the order of their
 * stores matter. newSong chains the resets and creates the Master last, because clearSongState
 * empties every slot.
 */
#include "engine/song/song.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/system/clock.h"
#include "engine/song/machine_factory.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {
// The constructor and FreeCells must use the same count: std::allocator requires deallocate to get
// the number that was allocated.
constexpr size_t CELL_COUNT = size_t(MAX_PATTERNS) * Song::PATTERN_CELLS;
} // namespace

// Read in place by the const cell() and copied by writeEmptyPattern, so both give the same empty
// cells.
const PatternEntry Song::EMPTY_PATTERN[PATTERN_CELLS] = {};

// Releases the storage without running destructors, since cells of patterns never written out were
// never constructed.
void Song::FreeCells::operator()(PatternEntry* cells) const { std::allocator<PatternEntry>().deallocate(cells, CELL_COUNT); }

// The pattern storage stays raw here; the patternWritten_ flags, all false at first, keep it from
// being read. No Master exists until newSong creates one.
Song::Song(const MachineFactory& factory, EngineSettings& settings, MessageSink& messages)
    : ticksPerSecond(CLOCK_TICKS_PER_SECOND), instruments(new Instrument[MAX_INSTRUMENTS]),
      patterns_(std::allocator<PatternEntry>().allocate(CELL_COUNT)), factory_(&factory), settings_(&settings),
      messages_(&messages) {
    fileName[0] = '\0';
    std::memset(effectBus, EMPTY_BUS, sizeof effectBus);
    std::memset(generatorBus, EMPTY_BUS, sizeof generatorBus);
    clearSongState();
}

// The machines go first; the instruments and patterns free themselves.
Song::~Song() { deleteAllMachines(); }

// ---- machines ----

bool Song::createMachine(int32_t type, int32_t x, int32_t y, const char* libraryPath) {
    // Refuses a second Master before the factory builds it; placeMachine repeats the test for
    // callers that bring their own machine.
    if (type == MACHINE_MASTER && machineActive[0]) return false;
    std::unique_ptr<Machine> machine = factory_->build(type, *this, libraryPath);
    if (!machine) return false;
    return placeMachine(std::move(machine), x, y) >= 0;
}

int32_t Song::placeMachine(std::unique_ptr<Machine> machine, int32_t x, int32_t y) {
    if (!machine) return -1;
    const bool master = machine->type == MACHINE_MASTER;
    if (master && machineActive[0]) return -1;
    int32_t slot = -1;
    // Slot 0 is kept for the Master, so other machines search from 1. A Master takes slot 0 on the
    // first pass, as the test above found it free.
    for (int32_t i = master ? 0 : 1; i < MAX_MACHINES; ++i) {
        if (!machineActive[i]) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return -1;
    machines[slot] = std::move(machine);
    // Init runs before the slot is marked active and outside the lock: the audio thread neither
    // meets a half-prepared machine nor waits for Init.
    machines[slot]->Init();
    machines[slot]->x = x;
    machines[slot]->y = y;
    selectedMachine = slot;
    std::lock_guard guard(songLock);  // publishes the finished machine to the audio thread
    setActive(slot, true);
    return slot;
}

// Unlike placeMachine, this neither calls Init nor sets a position or the selection, so the
// machine must arrive ready to render.
bool Song::installMachine(int32_t slot, std::unique_ptr<Machine> machine) {
    if (!machine || slot < 0 || slot >= MAX_MACHINES || machineActive[slot]) return false;
    machines[slot] = std::move(machine);
    std::lock_guard guard(songLock);
    setActive(slot, true);
    return true;
}

namespace {
// Clears the first connected wire slot that leads to `index` and counts it off.
void clearFirstSlotTo(Relaxed<bool>* connected, const int32_t* targets, int32_t index, int32_t& count) {
    for (int k = 0; k < MAX_CONNECTIONS; ++k) {
        // A cleared slot keeps its old target number, so a match counts only while the flag is up.
        if (connected[k] && targets[k] == index) {
            connected[k] = false;
            --count;
            return;
        }
    }
}
} // namespace

// Walks the machine's own wires to find its neighbours and clears only their ends. The slot must
// hold a machine, which detachLocked checks, and a neighbour that is no longer active is skipped.
void Song::unlinkMachine(int32_t index) {
    Machine& m = *machines[index];
    for (int i = 0; i < MAX_CONNECTIONS; ++i)
        if (Machine* source = m.inputConnected[i] ? machine(m.inputs[i]) : nullptr)
            clearFirstSlotTo(source->outputConnected, source->outputs, index, source->outputCount);
    for (int k = 0; k < MAX_CONNECTIONS; ++k)
        if (Machine* destination = m.outputConnected[k] ? machine(m.outputs[k]) : nullptr)
            clearFirstSlotTo(destination->inputConnected, destination->inputs, index, destination->inputCount);
    if (m.type != MACHINE_MASTER) {
        // The machine's kind selects the one table that can name it; the freed entry can then be
        // handed out again by the firstFree functions.
        uint8_t* bus = m.isGenerator() ? generatorBus : effectBus;
        for (int b = 0; b < MAX_BUSES; ++b) {
            if (bus[b] == index) {
                bus[b] = EMPTY_BUS;
                break;
            }
        }
    }
}

// The flag and the bit must change together, or forEachActiveMachine and isActive would disagree.
// Slot 70 is word 1, bit 6; the 64-bit one is needed because shifting a plain int that far is
// undefined.
void Song::setActive(int32_t slot, bool active) {
    machineActive[slot] = active;
    const uint64_t bit = uint64_t{1} << (slot % 64);
    activeBits_[slot / 64] = active ? activeBits_[slot / 64] | bit : activeBits_[slot / 64] & ~bit;
}

// The caller must hold songLock, which cannot be taken twice. The move leaves the slot's pointer
// null, ready for another machine.
std::unique_ptr<Machine> Song::detachLocked(int32_t index) {
    if (!isActive(index) || !machines[index]) return nullptr;
    unlinkMachine(index);
    setActive(index, false);
    return std::move(machines[index]);
}

void Song::deleteMachine(int32_t index) {
    std::lock_guard guard(songLock);
    detachLocked(index).reset();  // destroyed under the lock, never in the middle of a chunk
}

std::unique_ptr<Machine> Song::detachMachine(int32_t index) {
    std::lock_guard guard(songLock);
    return detachLocked(index);
}

void Song::deleteAllMachines() {
    machinesBusy = true;
    for (int32_t i = 0; i < MAX_MACHINES; ++i) {
        if (machineActive[i]) deleteMachine(i);
        // Does nothing after deleteMachine; it frees a machine left in a slot that was not marked
        // active. The lock is taken anew for each deletion, so chunks may be rendered between two
        // of them.
        machines[i].reset();
    }
    machinesBusy = false;
}

// Both slots must be in range, which connect ensures. With wires 1 to 2 and 2 to 3, asking for 3
// to 1 starts at 1, reaches 2, then finds 3 and returns true.
bool Song::wouldCloseCycle(int32_t source, int32_t destination) const {
    // The new wire closes a cycle when source is already reachable downstream of destination.
    bool seen[MAX_MACHINES] = {};
    // A slot is marked seen when pushed, so it enters at most once and MAX_MACHINES entries are
    // enough.
    int32_t stack[MAX_MACHINES];
    int32_t top = 0;
    stack[top++] = destination;
    seen[destination] = true;
    while (top > 0) {
        const Machine* m = machine(stack[--top]);
        if (!m) continue;
        for (int k = 0; k < MAX_CONNECTIONS; ++k) {
            if (!m->outputConnected[k]) continue;
            const int32_t next = m->outputs[k];
            if (next == source) return true;
            if (next >= 0 && next < MAX_MACHINES && !seen[next] && top < MAX_MACHINES) {
                seen[next] = true;
                stack[top++] = next;
            }
        }
    }
    return false;
}

bool Song::connect(int32_t source, int32_t destination) {
    Machine* s = machine(source);
    Machine* d = machine(destination);
    if (!s || !d || source == destination) return false;
    if (d->isGenerator()) return false;
    int32_t out = -1;
    // The loop goes on after finding a free slot, because a later slot may already hold this same
    // wire.
    for (int k = 0; k < MAX_CONNECTIONS; ++k) {
        if (s->outputConnected[k]) {
            if (s->outputs[k] == destination) return false;
        } else if (out < 0) {
            out = k;
        }
    }
    int32_t in = -1;
    // Inputs fill from the top down: the first wire into an unconnected machine takes input
    // MAX_CONNECTIONS - 1.
    for (int i = MAX_CONNECTIONS - 1; i >= 0; --i) {
        if (d->inputConnected[i]) {
            if (d->inputs[i] == source) return false;
        } else if (in < 0) {
            in = i;
        }
    }
    // Everything is decided before the first store, so a refused wire leaves both machines
    // unchanged. The graph walk comes last, after the cheaper tests.
    if (out < 0 || in < 0 || wouldCloseCycle(source, destination)) return false;

    // Converts between the 16-bit sample range and floats around 1.0. The factors are 1/32768 and
    // 32768: 16384 becomes 0.5 one way, and 0.5 becomes 16384 the other.
    float volume = 1.0f;
    if (!s->isFloatScale() && d->isFloatScale()) volume = 3.0517578125e-05f;
    if (s->isFloatScale() && !d->isFloatScale()) volume = 32768.0f;
    // The audio thread follows wires without the lock: the slot before the flag that lets it in.
    storeRelaxed(d->inputs[in], source);
    d->inputVolume[in] = volume;
    d->inputConnected[in] = true;
    storeRelaxed(d->inputCount, d->inputCount + 1);
    storeRelaxed(s->outputs[out], destination);
    s->outputConnected[out] = true;
    storeRelaxed(s->outputCount, s->outputCount + 1);
    return true;
}

// Numbers from MAX_BUSES up are offset into the effect table: with 64 buses, 70 reads
// effectBus[6]. A number outside both ranges leaves -1, which isActive rejects.
int32_t Song::commandBusSlot(int32_t bus) const {
    int32_t slot = -1;
    if (bus >= 0 && bus < MAX_BUSES) slot = loadRelaxed(generatorBus[bus]);
    else if (bus >= MAX_BUSES && bus < 2 * MAX_BUSES) slot = loadRelaxed(effectBus[bus - MAX_BUSES]);
    return isActive(slot) ? slot : -1;
}

// Reserves nothing: the same bus is returned again until the caller writes a slot into its entry.
int32_t Song::firstFreeGeneratorBus() const {
    for (int32_t b = 0; b < MAX_BUSES; ++b)
        if (generatorBus[b] == EMPTY_BUS) return b;
    return -1;
}

int32_t Song::firstFreeEffectBus() const {
    for (int32_t b = 0; b < MAX_BUSES; ++b)
        if (effectBus[b] == EMPTY_BUS) return b;
    return -1;
}

// ---- patterns and tempo ----

bool Song::resizePattern(int32_t pattern, const char* name, int32_t lines, bool adapt) {
    if (pattern < 0 || pattern >= MAX_PATTERNS) return true;
    const int32_t oldLines = std::clamp(patternLines[pattern], 1, MAX_LINES);
    const int32_t newLines = std::clamp(lines, 1, MAX_LINES);
    // Only tracks in use are moved or emptied; cells in higher tracks stay on their lines.
    const int32_t used = std::clamp<int32_t>(tracks, 0, MAX_TRACKS);
    auto copyLine = [&](int32_t from, int32_t to) {
        for (int32_t t = 0; t < used; ++t) cell(pattern, to, t) = cell(pattern, from, t);
    };
    auto emptyLine = [&](int32_t l) {
        for (int32_t t = 0; t < used; ++t) cell(pattern, l, t) = PatternEntry{};
    };

    if (!adapt) {
        // Shrinking without adapt leaves the cut lines' cells in place, so growing again must
        // empty them before they come back into view.
        for (int32_t l = oldLines; l < newLines; ++l) emptyLine(l);
    } else if (newLines < oldLines) {
        const float ratio = static_cast<float>(oldLines) / static_cast<float>(newLines);
        for (int32_t j = 1; j < newLines; ++j) copyLine(static_cast<int32_t>(ratio * static_cast<float>(j)), j);
        for (int32_t l = newLines; l < oldLines; ++l) emptyLine(l);
    } else if (newLines > oldLines) {
        const float ratio = static_cast<float>(newLines) / static_cast<float>(oldLines);
        for (int32_t i = oldLines - 1; i >= 1; --i) {
            const int32_t j = static_cast<int32_t>(ratio * static_cast<float>(i));
            copyLine(i, j);
            for (int32_t k = j - 1; k >= 0 && static_cast<float>(k) > ratio * static_cast<float>(i - 1); --k)
                emptyLine(k);
        }
        // Lines after the last copy held whatever lay beyond the old length: they start empty.
        const int32_t lastCopy = static_cast<int32_t>(ratio * static_cast<float>(oldLines - 1));
        for (int32_t l = lastCopy + 1; l < newLines; ++l) emptyLine(l);
    }
    patternLines[pattern] = newLines;
    setText(patternName[pattern], name ? name : "");
    return true;
}

namespace {

// At 125 bpm, 4 ticks per beat and 44100 Hz this gives 44100 * 60 / 500 = 5292 frames. The 64-bit
// products cannot overflow, and a zero or negative divisor ends up as one frame.
int32_t lineLength(int32_t bpm, int32_t ticksPerBeat, int32_t sampleRate) {
    const int64_t divisor = int64_t(bpm) * ticksPerBeat;
    const int64_t ticks = divisor > 0 ? int64_t(sampleRate) * 60 / divisor : 0;
    // A line always lasts at least one frame, or the Player could never render.
    return static_cast<int32_t>(std::clamp<int64_t>(ticks, 1, INT32_MAX));
}

} // namespace

void Song::setTempo(int32_t newBpm, int32_t newTicksPerBeat, int32_t sampleRate) {
    bpm = newBpm;
    ticksPerBeat = newTicksPerBeat;
    samplesPerTick = lineLength(newBpm, newTicksPerBeat, sampleRate);
    // Must follow the three stores above, since it copies them into the playing tempo.
    resetPlayingTempo();
}

void Song::setPlayingTempo(int32_t newBpm, int32_t newTicksPerBeat, int32_t sampleRate) {
    playingBpm = newBpm;
    playingTicksPerBeat = newTicksPerBeat;
    playingSamplesPerTick = lineLength(newBpm, newTicksPerBeat, sampleRate);
}

void Song::resetPlayingTempo() {
    playingBpm = bpm.load();
    playingTicksPerBeat = ticksPerBeat.load();
    playingSamplesPerTick = samplesPerTick.load();
}

// Scans the whole order, including entries past playLength. An order using 0, 2 and 5 gives 6, and
// one of all zeros gives 1.
int32_t Song::usedPatternCount() const {
    int32_t highest = 0;
    for (uint8_t p : playOrder) highest = std::max<int32_t>(highest, p);
    return highest + 1;
}

void Song::clearPatterns() {
    // Dropping the flags is enough to empty every pattern; the old cells stay in memory until
    // writeEmptyPattern overwrites them.
    for (auto& written : patternWritten_) written.store(false, std::memory_order_release);
    tracks = 16;
}

void Song::writeEmptyPattern(int32_t pattern) {
    std::uninitialized_copy_n(EMPTY_PATTERN, PATTERN_CELLS, patterns_.get() + pattern * PATTERN_CELLS);
    // The release store pairs with the acquire loads in cell() and writtenLine: a thread that sees
    // the flag also sees the finished cells.
    patternWritten_[pattern].store(true, std::memory_order_release);
}

void Song::clearSongState() {
    cpuTotal = 0;
    lastPatternLines = -1;
    setText(lastPatternName, "Untitled");
    // Only the lengths are zeroed here; the sample buffers remain until resetLayer frees them.
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i)
        for (auto& layer : instruments[i].layers) layer.length = 0;
    {
        // One lock spans the whole sweep, so no chunk sees a half-emptied table. Wires need no
        // cutting, as every machine goes.
        std::lock_guard guard(songLock);
        for (int32_t i = 0; i < MAX_MACHINES; ++i) {
            setActive(i, false);
            machines[i].reset();
        }
    }
    soloMachine = 0;
    for (int32_t p = 0; p < MAX_PATTERNS; ++p) {
        patternLines[p] = 64;
        setText(patternName[p], "Untitled");
    }
    std::memset(trackMuted, 0, sizeof trackMuted);
    soloTrack = -1;
    playLength = 1;
    std::memset(playOrder, 0, sizeof playOrder);
    std::memset(playOrderSelected, 0, sizeof playOrderSelected);
    playOrderSelected[0] = 1;
}

void Song::newSong() {
    std::memset(effectBus, EMPTY_BUS, sizeof effectBus);
    std::memset(generatorBus, EMPTY_BUS, sizeof generatorBus);
    setText(title, "Untitled");
    setText(author, "Unnamed");
    setText(comments, "No Comments");
    octave = 4;
    setTempo(125, 4, outputRate());
    reserved0 = 0;
    reserved1 = 0;
    // Machines go before the instruments are reset, so none is left to render from the sample
    // buffers that resetLayer frees.
    deleteAllMachines();
    resetAllInstruments();
    clearPatterns();
    currentLayer = 0;
    currentInstrument = 0;
    editPosition = 0;
    clearSongState();
    setText(fileName, "Untitled.vnt");
    hasFile = false;
    // Slot 0 is free again, so the new Master lands there and becomes the selected machine in
    // place of one from the old song.
    createMachine(MACHINE_MASTER, 320, 200, nullptr);
}

// ---- instruments ----

void Song::resetLayer(int32_t instrument, int32_t layer) {
    if (instrument < 0 || instrument >= MAX_INSTRUMENTS || layer < 0 || layer >= MAX_WAVE_LAYERS) return;
    WaveLayer& w = instruments[instrument].layers[layer];
    setText(w.name, "empty");
    w.dataLeft.reset();
    w.dataRight.reset();
    w.length = 0;
    w.stereo = false;
    w.loopStart = 0;
    w.loopEnd = 0;
    w.loopType = LOOP_OFF;
    w.volume = 100;
    w.tune = 0;
}

// Copies the settings one by one because the layers own their sample buffers and are reset
// separately. A setting added to Instrument must be added here too, or it survives a reset.
void Song::resetInstrument(int32_t instrument) {
    if (instrument < 0 || instrument >= MAX_INSTRUMENTS) return;
    Instrument& ins = instruments[instrument];
    static const Instrument defaults;  // built once: an Instrument holds 16 layers
    ins.ampAttack = defaults.ampAttack;
    ins.ampDecay = defaults.ampDecay;
    ins.ampSustain = defaults.ampSustain;
    ins.ampRelease = defaults.ampRelease;
    ins.filterAttack = defaults.filterAttack;
    ins.filterDecay = defaults.filterDecay;
    ins.filterSustain = defaults.filterSustain;
    ins.filterRelease = defaults.filterRelease;
    ins.cutoff = defaults.cutoff;
    ins.resonance = defaults.resonance;
    ins.envelopeAmount = defaults.envelopeAmount;
    ins.filterType = defaults.filterType;
    ins.tempoSync = defaults.tempoSync;
    ins.syncLines = defaults.syncLines;
    ins.newNoteAction = defaults.newNoteAction;
    ins.pan = defaults.pan;
    ins.randomPan = defaults.randomPan;
    ins.randomCutoff = defaults.randomCutoff;
    ins.randomResonance = defaults.randomResonance;
    for (int32_t l = 0; l < MAX_WAVE_LAYERS; ++l) resetLayer(instrument, l);
    setText(ins.name, "empty");
}

void Song::resetAllInstruments() {
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) resetInstrument(i);
}

// Switching on changes only the setting; no machine's standby flag is touched.
void Song::setAutoStop(bool on) {
    settings_->autoStop = on;
    if (on) return;
    for (int32_t i = 0; i < MAX_MACHINES; ++i)
        if (Machine* m = machine(i)) m->standby = false;
}

// ---- wave loading ----

void Song::beginWaveLoading() {
    waveLoading = true;
    // With no audio thread the counter would not move, and the wait would always run to its
    // deadline.
    if (!audioAttached) return;
    // Read the counter under the lock: no chunk is in progress then, so every chunk counted after
    // it began after the lock was released and sees the flag.
    uint64_t seen;
    {
        std::lock_guard guard(songLock);
        // If the counter reads 100 here, the wait ends at 101, the first chunk rendered entirely
        // with the flag up.
        seen = chunksRendered.load(std::memory_order_relaxed) + 1;
    }
    // The limit keeps a stalled audio driver from blocking the caller for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(256);
    while (chunksRendered.load(std::memory_order_acquire) < seen && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// ---- preview ----

void Song::startPreview() {
    if (previewPlaying) return;
    previewLength = static_cast<int32_t>(
        std::min<uint32_t>(instruments[PREVIEW_INSTRUMENT].layers[0].length, INT32_MAX));
    if (previewLength > 0) {
        previewPosition = 0;
        previewPlaying = true;
    }
}

// Adds to the buffers rather than replacing them, in the 16-bit sample range. A layer without
// right-channel data plays its left channel on both sides.
void Song::mixPreview(float* left, float* right, int32_t count) {
    const WaveLayer& layer = instruments[PREVIEW_INSTRUMENT].layers[0];
    const int16_t* dl = layer.dataLeft.get();
    const int16_t* dr = layer.stereo && layer.dataRight ? layer.dataRight.get() : dl;
    int32_t position = previewPosition;
    // The length noted at the start may exceed the layer's present one; the smaller bounds the
    // reads.
    const int32_t end = std::min<int64_t>(previewLength, layer.length);
    for (int32_t n = 0; n < count; ++n) {
        if (!dl || position >= end) {
            previewPlaying = false;
            break;
        }
        left[n] += static_cast<float>(dl[position]);
        right[n] += static_cast<float>(dr[position]);
        ++position;
        // Tested again after the step so the flag drops in the chunk that plays the last frame:
        // 1000 frames in chunks of 256 end 232 frames into the fourth.
        if (position >= end) {
            previewPlaying = false;
            break;
        }
    }
    previewPosition = position;
}

} // namespace vantor
