#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "plugins/library/dynamic_library.h"
#include "plugins/vst/vst_abi.h"

namespace vantor {

class ByteReader;
class FileStream;
class Song;
class VstHost;

// The answer of the editor-size request a plug-in makes while its editor is open.
class VstEditorSink {
public:
    virtual ~VstEditorSink() = default;
    // Request 15: the plug-in asks for a window of this size. True when the window took it.
    virtual bool resizeEditor(int32_t width, int32_t height) = 0;
};

// One loaded VST 2 plug-in: its library, its effect record and what the host keeps of it (names,
// channel lists, the per-block MIDI event queue, the time record its callback answers). A VstPlugin
// that no machine holds is a holder: the song loader loads the song's plug-ins into holders before
// machines take them over with `attach`.
//
// Threads. A holder is used by one thread only. Inside a machine, bound to the song with `bindSong`:
// - `process`, `sendEvents`, `applyParameter`, `queueNoteOn` and `queueNoteOff` run with the song's
//   lock held (the audio thread, or the user-interface thread after taking the lock);
// - `setParameter`, `getParameter`, `setProgram`, `currentProgram` and the name and text calls are
//   for the user-interface thread and take the song's lock themselves: never call them holding it;
// - the editor calls (`openEditor`, `idleEditor`, `closeEditor`, `editorRect`) run on the
//   user-interface thread without the lock, beside processing, as plug-ins expect;
// - load, attach, unload and the chunk calls run on the user-interface thread while the plug-in is
//   not processing (the machine is not yet, or no longer, in the song, or the player is stopped).
// The audio path allocates nothing.
class VstPlugin {
public:
    // Channel pointers handed to the plug-in: the machine feeds and reads channels 0 and 1, every
    // other one is the spare buffer. A plug-in stating more channels than this is not processed.
    static constexpr int32_t MAX_CHANNELS = 64;
    static constexpr int32_t MAX_EVENTS = 64;
    static constexpr int32_t TRACKS = 32;
    static constexpr int32_t BLOCK_FRAMES = 256;
    static constexpr uint8_t NO_NOTE = 255;
    static constexpr size_t NAME_CHARS = 63;  // productName and vendorName

    // `load` results.
    static constexpr int LOADED = 0;
    static constexpr int LIBRARY_NOT_LOADABLE = -1;
    static constexpr int NO_ENTRY = -2;
    static constexpr int NO_EFFECT = -3;

    explicit VstPlugin(VstHost& host);
    ~VstPlugin();  // unload
    VstPlugin(const VstPlugin&) = delete;
    VstPlugin& operator=(const VstPlugin&) = delete;

    // Loads the library at `path` (kept mapped for the life of the process: plug-ins may leave threads
    // or handlers behind), calls its entry ("main", else "VSTPluginMain") and opens the
    // plug-in (open, program 0, sample rate, block size 256, switched on); then reads its names.
    // LOADED, or a negative result with nothing held.
    int load(const std::string& path);
    // Takes over the holder's plug-in (the holder keeps nothing), gives it the output rate when that
    // changed since it was loaded, and switches it on again.
    void attach(VstPlugin& holder);
    // Switches the plug-in off, closes it and lets the library go. The library is closed only once
    // the effect is closed; the system may keep it mapped regardless.
    void unload();
    // Opens the loaded plug-in again (a machine's Init): switched off, open, program 0, sample rate,
    // block size, on.
    void reopen();
    // A new output rate (song's lock held, the plug-in not processing): switched off, rate and block
    // size, on again. Nothing when the plug-in already runs at that rate.
    void followSampleRate(int32_t rate);
    int32_t sampleRate() const { return rate_; }

    // The song whose lock guards the plug-in once a machine holds it (null: a holder).
    void bindSong(Song* song) { song_ = song; }

    bool isLoaded() const { return effect_ != nullptr; }
    vst::Effect* effect() const { return effect_; }
    const std::string& productName() const { return productName_; }
    const std::string& vendorName() const { return vendorName_; }
    const std::string& libraryPath() const { return libraryPath_; }
    int32_t version() const { return version_; }
    bool isSynth() const { return synth_; }
    // The first 15 characters of productName: the name a machine holding the plug-in gets.
    std::string machineName() const;
    int32_t parameterCount() const;
    int32_t programCount() const;
    int32_t outputCount() const;
    bool hasProgramChunks() const;
    // Whether the plug-in has a replacing process function and says it may be used.
    bool canReplace() const;

    // Parameters and programs (user-interface thread; see above). False, 0.0, "" when not loaded or
    // out of range.
    bool setParameter(int32_t index, float value);
    float getParameter(int32_t index) const;
    void setProgram(int32_t program);
    int32_t currentProgram() const;
    std::string programName(int32_t program) const;
    std::string parameterName(int32_t index) const;
    bool isAutomatable(int32_t index) const;
    // The value text and its label as one text: "Not loaded" or "NumParams Exeeded" and false when
    // there is none.
    bool parameterText(int32_t index, std::string& text) const;

    // The same parameter change with the song's lock already held (the audio thread's tweaks), or on
    // a holder.
    bool applyParameter(int32_t index, float value);

    // The event queue (song's lock held). A second note on a track first ends the sounding one; a
    // note-off needs a sounding note; events past 64 in one block are dropped. False when not loaded
    // (and, for a note-off, when no note sounds on the track).
    bool queueNoteOn(int32_t track, uint8_t note, uint8_t velocity);
    bool queueNoteOff(int32_t track);
    void clearTrackNotes();
    uint8_t trackNote(int32_t track) const { return trackNotes_[track]; }
    int32_t queuedEvents() const { return eventCount_; }
    const vst::MidiEvent& queuedEvent(int32_t i) const { return events_[i]; }
    // Hands the queued events to the plug-in and empties the queue (start of Work).
    void sendEvents();

    // Program-chunk data, for plug-ins that keep their state in chunks (else nothing happens and
    // saveChunk is false). saveChunk writes the size and the data; loadChunk reads a size and that
    // many bytes, false on a size the file cannot hold.
    bool saveChunk(FileStream& file);
    bool loadChunk(ByteReader& reader);

    // The editor (user-interface thread, without the song's lock).
    bool hasEditor() const;
    // The editor's size as the plug-in states it; false when it states none.
    bool editorRect(vst::Rect& rect) const;
    // Opens the editor in the native window `window` (an X11 window id), then brings it to the top.
    bool openEditor(void* window);
    void idleEditor();
    void closeEditor();
    bool editorOpen() const { return editorOpen_; }
    void setEditorSink(VstEditorSink* sink) { editorSink_ = sink; }
    VstEditorSink* editorSink() const { return editorSink_; }

    // Channel lists for processing: output 0 and 1 (and, for effects, input 0 and 1) are set by the
    // machine; every other channel reads and writes the spare buffer.
    float** inputList() { return inputs_.data(); }
    float** outputList() { return outputs_.data(); }
    float* spareBuffer() { return spare_.data(); }
    // Runs the replacing function when the plug-in has one and `replacing` is asked, otherwise the
    // accumulating one (song's lock held). False when nothing ran: no plug-in, no process function,
    // or more channels than the lists hold.
    bool process(int32_t count, bool replacing);

    VstHost& host() const { return *host_; }
    // The time record the callback answers this plug-in; `wantTempo` adds the song's tempo.
    vst::TimeInfo* timeInfo(bool wantTempo);
    // Request 15 from the plug-in.
    bool resizeRequest(int32_t width, int32_t height);

    // The plug-in this thread is loading (its entry runs); null otherwise.
    static VstPlugin* loading();

private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;
    void open();
    void configure(int32_t rate);
    void resume();
    void suspend();
    std::string text(int32_t opcode, int32_t index, size_t chars) const;
    void resetChannels();

    VstHost* host_;
    Song* song_ = nullptr;
    DynamicLibrary library_;
    vst::Effect* effect_ = nullptr;
    std::string productName_;
    std::string vendorName_;
    std::string libraryPath_;
    int32_t version_ = 0;
    bool synth_ = false;
    bool resumed_ = false;  // effMainsChanged(1) was the last switch
    int32_t rate_ = 0;      // the sample rate the plug-in was last given
    bool editorOpen_ = false;
    VstEditorSink* editorSink_ = nullptr;

    std::array<float*, MAX_CHANNELS> inputs_{};
    std::array<float*, MAX_CHANNELS> outputs_{};
    std::array<float, BLOCK_FRAMES> spare_{};
    std::array<vst::MidiEvent, MAX_EVENTS> events_{};
    int32_t eventCount_ = 0;
    vst::EventList<MAX_EVENTS> eventList_{};
    std::array<uint8_t, TRACKS> trackNotes_{};
    vst::TimeInfo time_{};
};

} // namespace vantor
