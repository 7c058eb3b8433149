/*
 * Drives one loaded plug-in through its effect record: requests go through dispatch, while
 * parameters and audio use the record's function pointers. load or attach fills effect_ and unload
 * empties it; a null effect_ is the not-loaded state that other methods test. For each block the
 * machine delivers the queued notes with sendEvents, sets the channel pointers and then calls
 * process. Parameter, program and text calls from the user interface take the song's lock and
 * leave the work to helpers that take none, so the audio path can use applyParameter directly.
 */
#include "plugins/vst/vst_plugin.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "plugins/vst/vst_host.h"

namespace vantor {

namespace {

// One pointer per thread, so that loads on different threads do not answer each other's callbacks.
thread_local VstPlugin* loadingPlugin = nullptr;

// Plug-ins write texts past the sizes the interface gives them: they get this much zeroed room.
constexpr size_t TEXT_ROOM = 1024;
// The host's own text fields: parameter names, labels, values and program names.
constexpr size_t TEXT_CHARS = 31;

// The song's lock for the span of a user-interface call on a plug-in a machine holds.
class SongGuard {
public:
    // A holder has no song and is used by one thread, so a null song means no locking.
    explicit SongGuard(Song* song) : song_(song) {
        if (song_) song_->lock();
    }
    ~SongGuard() {
        if (song_) song_->unlock();
    }
    SongGuard(const SongGuard&) = delete;
    SongGuard& operator=(const SongGuard&) = delete;

private:
    Song* song_;
};

// The part of a path after its last '/' up to the first '.'.
std::string nameFromPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The cut is at the first dot, not the last: "/fx/My.Synth.so" gives "My".
    return name.substr(0, name.find('.'));
}

struct LoadingScope {
    explicit LoadingScope(VstPlugin* plugin) : previous(loadingPlugin) { loadingPlugin = plugin; }
    ~LoadingScope() { loadingPlugin = previous; }
    VstPlugin* previous;
};

} // namespace

VstPlugin* VstPlugin::loading() { return loadingPlugin; }

VstPlugin::VstPlugin(VstHost& host) : host_(&host) {
    trackNotes_.fill(NO_NOTE);
    // The list's pointers are set once and lead into this object's own events_, so the object must
    // stay where it is in memory.
    for (int32_t i = 0; i < MAX_EVENTS; ++i) eventList_.events[i] = reinterpret_cast<vst::Event*>(&events_[i]);
    resetChannels();
}

VstPlugin::~VstPlugin() { unload(); }

void VstPlugin::resetChannels() {
    inputs_.fill(spare_.data());
    outputs_.fill(spare_.data());
}

// Without an effect the answer is 0, so callers may send requests without testing first.
intptr_t VstPlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
    if (!effect_ || !effect_->dispatcher) return 0;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

// Plug-ins take the rate and the block size only while switched off.
void VstPlugin::open() {
    dispatch(vst::EFF_OPEN);
    dispatch(vst::EFF_SET_PROGRAM, 0, 0);
    configure(host_->sampleRate());
    resume();
}

void VstPlugin::configure(int32_t rate) {
    rate_ = rate;
    dispatch(vst::EFF_SET_SAMPLE_RATE, 0, 0, nullptr, static_cast<float>(rate));
    dispatch(vst::EFF_SET_BLOCK_SIZE, 0, BLOCK_FRAMES);
}

void VstPlugin::resume() {
    dispatch(vst::EFF_MAINS_CHANGED, 0, 1);
    resumed_ = true;
}

void VstPlugin::suspend() {
    if (!resumed_) return;
    dispatch(vst::EFF_MAINS_CHANGED, 0, 0);
    resumed_ = false;
}

void VstPlugin::followSampleRate(int32_t rate) {
    if (!effect_ || rate == rate_ || rate <= 0) return;
    suspend();
    configure(rate);
    resume();
}

int VstPlugin::load(const std::string& path) {
    // The old plug-in goes first, so a failed load leaves none held.
    unload();
    if (!library_.open(path, true)) return LIBRARY_NOT_LOADABLE;
    auto entry = library_.function<vst::EntryProc>("main");
    if (!entry) entry = library_.function<vst::EntryProc>("VSTPluginMain");
    if (!entry) {
        library_.close();
        return NO_ENTRY;
    }
    // From here to the end of load, a callback without a user field is traced to this object; the
    // entry may call back before it returns an effect.
    LoadingScope scope(this);
    vst::Effect* effect = entry(&VstHost::callback);
    if (!effect || effect->magic != vst::EFFECT_MAGIC) {
        library_.close();
        return NO_EFFECT;
    }
    effect_ = effect;
    effect_->user = this;
    open();

    std::string product = text(vst::EFF_GET_PRODUCT_STRING, 0, NAME_CHARS);
    productName_ = product.empty() ? nameFromPath(path) : product;
    std::string vendor = text(vst::EFF_GET_VENDOR_STRING, 0, NAME_CHARS);
    vendorName_ = vendor.empty() ? "Unknown vendor" : vendor;
    version_ = effect_->version;
    synth_ = (effect_->flags & vst::FLAG_SYNTH) != 0;
    libraryPath_ = path;
    return LOADED;
}

void VstPlugin::attach(VstPlugin& holder) {
    if (&holder == this || !holder.effect_) return;
    unload();
    library_ = std::move(holder.library_);
    effect_ = holder.effect_;
    // With its effect_ null, the holder's destructor no longer closes the plug-in.
    holder.effect_ = nullptr;
    // The user field still named the holder; callbacks must now reach this object.
    effect_->user = this;
    resumed_ = holder.resumed_;
    rate_ = holder.rate_;
    // This must follow the copy of rate_, since it compares the output rate with the rate the
    // plug-in last received.
    followSampleRate(host_->sampleRate());
    resume();
    productName_ = holder.productName_;
    vendorName_ = holder.vendorName_;
    libraryPath_ = holder.libraryPath_;
    version_ = holder.version_;
    synth_ = holder.synth_;
}

void VstPlugin::unload() {
    if (!effect_) return;
    // The editor closes while the effect can still answer; once effect_ is null, dispatch would do
    // nothing.
    closeEditor();
    vst::Effect* effect = effect_;
    // Callbacks made during the shutdown no longer find this object through the effect.
    effect->user = nullptr;
    dispatch(vst::EFF_MAINS_CHANGED, 0, 0);
    resumed_ = false;
    dispatch(vst::EFF_CLOSE);
    effect_ = nullptr;
    eventCount_ = 0;
    // The effect is closed: only now may the library go.
    library_.close();
}

void VstPlugin::reopen() {
    if (!effect_) return;
    // No close request is sent in between: the plug-in is switched off and gets the opening
    // sequence again, which also selects program 0.
    suspend();
    open();
}

std::string VstPlugin::machineName() const { return productName_.substr(0, 15); }

int32_t VstPlugin::parameterCount() const { return effect_ && effect_->parameterCount > 0 ? effect_->parameterCount : 0; }

int32_t VstPlugin::programCount() const { return effect_ && effect_->programCount > 0 ? effect_->programCount : 0; }

int32_t VstPlugin::outputCount() const { return effect_ && effect_->outputCount > 0 ? effect_->outputCount : 0; }

bool VstPlugin::hasProgramChunks() const { return effect_ && (effect_->flags & vst::FLAG_PROGRAM_CHUNKS) != 0; }

bool VstPlugin::canReplace() const {
    // The flag alone is not enough: process calls through the pointer, so it must be set as well.
    return effect_ && (effect_->flags & vst::FLAG_CAN_REPLACE) != 0 && effect_->processReplacing;
}

bool VstPlugin::hasEditor() const { return effect_ && (effect_->flags & vst::FLAG_HAS_EDITOR) != 0; }

std::string VstPlugin::text(int32_t opcode, int32_t index, size_t chars) const {
    char buffer[TEXT_ROOM] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[TEXT_ROOM - 1] = '\0';
    return std::string(buffer, strnlen(buffer, chars));
}

bool VstPlugin::applyParameter(int32_t index, float value) {
    if (!effect_ || index < 0 || index >= parameterCount() || !effect_->setParameter) return false;
    effect_->setParameter(effect_, index, value);
    return true;
}

bool VstPlugin::setParameter(int32_t index, float value) {
    SongGuard guard(song_);
    return applyParameter(index, value);
}

float VstPlugin::getParameter(int32_t index) const {
    SongGuard guard(song_);
    if (!effect_ || index < 0 || index >= parameterCount() || !effect_->getParameter) return 0.0f;
    return effect_->getParameter(effect_, index);
}

void VstPlugin::setProgram(int32_t program) {
    SongGuard guard(song_);
    dispatch(vst::EFF_SET_PROGRAM, 0, program);
}

int32_t VstPlugin::currentProgram() const {
    SongGuard guard(song_);
    return static_cast<int32_t>(dispatch(vst::EFF_GET_PROGRAM));
}

std::string VstPlugin::programName(int32_t program) const {
    SongGuard guard(song_);
    if (!effect_) return "";
    // This text remains when the plug-in writes nothing.
    char buffer[TEXT_ROOM] = "<unnamed>";
    dispatch(vst::EFF_GET_PROGRAM_CATEGORY_COUNT);
    dispatch(vst::EFF_GET_PROGRAM_NAME_INDEXED, program, -1, buffer);
    buffer[TEXT_ROOM - 1] = '\0';
    return std::string(buffer, strnlen(buffer, TEXT_CHARS));
}

std::string VstPlugin::parameterName(int32_t index) const {
    SongGuard guard(song_);
    if (index < 0 || index >= parameterCount()) return "";
    return text(vst::EFF_GET_PARAMETER_NAME, index, TEXT_CHARS);
}

bool VstPlugin::isAutomatable(int32_t index) const {
    SongGuard guard(song_);
    return dispatch(vst::EFF_CAN_BE_AUTOMATED, index) != 0;
}

bool VstPlugin::parameterText(int32_t index, std::string& out) const {
    SongGuard guard(song_);
    if (!effect_) {
        out = "Not loaded";
        return false;
    }
    if (index < 0 || index >= parameterCount()) {
        out = "NumParams Exeeded";
        return false;
    }
    // Value and label are joined without a space: "-6.0" and "dB" give "-6.0dB".
    out = text(vst::EFF_GET_PARAMETER_DISPLAY, index, TEXT_CHARS) + text(vst::EFF_GET_PARAMETER_LABEL, index, TEXT_CHARS);
    return true;
}

namespace {

void writeMidiEvent(vst::MidiEvent& event, uint8_t status, uint8_t key, uint8_t velocity) {
    // Queue slots are reused, so the fields left from an earlier event are cleared first.
    event = vst::MidiEvent{};
    event.type = vst::EVENT_MIDI;
    event.byteSize = 24;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(key);
    event.midiData[2] = static_cast<char>(velocity);
}

} // namespace

bool VstPlugin::queueNoteOn(int32_t track, uint8_t note, uint8_t velocity) {
    if (!effect_ || track < 0 || track >= TRACKS) return false;
    // A new note 64 over a sounding 60 queues 0x80 60, then 0x90 64. One such change on each of
    // the 32 tracks takes 64 events, exactly a full queue.
    if (trackNotes_[track] != NO_NOTE) queueNoteOff(track);
    if (eventCount_ < MAX_EVENTS) writeMidiEvent(events_[eventCount_++], 0x90, note & 0x7F, velocity & 0x7F);
    trackNotes_[track] = note;
    return true;
}

bool VstPlugin::queueNoteOff(int32_t track) {
    if (!effect_ || track < 0 || track >= TRACKS || trackNotes_[track] == NO_NOTE) return false;
    // The key comes from the track's record, so the note-off matches the note that was started.
    if (eventCount_ < MAX_EVENTS) writeMidiEvent(events_[eventCount_++], 0x80, trackNotes_[track] & 0x7F, 0);
    trackNotes_[track] = NO_NOTE;
    return true;
}

void VstPlugin::clearTrackNotes() { trackNotes_.fill(NO_NOTE); }

void VstPlugin::sendEvents() {
    if (eventCount_ <= 0) return;
    eventList_.count = eventCount_;
    eventList_.reserved = 0;
    dispatch(vst::EFF_PROCESS_EVENTS, 0, 0, &eventList_);
    eventCount_ = 0;
}

bool VstPlugin::process(int32_t count, bool replacing) {
    // The plug-in walks the lists by its own channel counts, so more than 64 would run past their
    // end. count must not exceed BLOCK_FRAMES, the length of the spare buffer.
    if (!effect_ || effect_->inputCount > MAX_CHANNELS || effect_->outputCount > MAX_CHANNELS) return false;
    // The spare channels are inputs too: they start every block silent.
    std::memset(spare_.data(), 0, sizeof(float) * BLOCK_FRAMES);
    // A plug-in without an accumulating function gets the replacing one even when it was not asked
    // for; its output then overwrites the buffers instead of adding to them.
    if ((replacing && canReplace()) || (!effect_->process && effect_->processReplacing)) {
        effect_->processReplacing(effect_, inputs_.data(), outputs_.data(), count);
        return true;
    }
    if (!effect_->process) return false;
    effect_->process(effect_, inputs_.data(), outputs_.data(), count);
    return true;
}

bool VstPlugin::saveChunk(FileStream& file) {
    if (!hasProgramChunks()) return false;
    void* data = nullptr;
    intptr_t size = dispatch(vst::EFF_GET_CHUNK, 0, 0, &data);
    // A null pointer or a size that does not fit the 32-bit field is stored as an empty chunk, so
    // the size field is still written.
    if (!data || size < 0 || size > INT32_MAX) size = 0;
    return file.writeI32(static_cast<int32_t>(size)) && (size == 0 || file.write(data, static_cast<size_t>(size)));
}

bool VstPlugin::loadChunk(ByteReader& reader) {
    if (!hasProgramChunks()) return false;
    int32_t size = 0;
    // The size is checked against the bytes left before the buffer is allocated, so a wrong one
    // cannot ask for more memory than the reader has data.
    if (!reader.readI32(size) || size < 0 || static_cast<size_t>(size) > reader.remaining()) return false;
    // An empty chunk still comes with a buffer: plug-ins copy from the pointer they are given.
    std::vector<uint8_t> data(std::max<size_t>(static_cast<size_t>(size), 1));
    reader.read(data.data(), static_cast<size_t>(size));
    // The stated size is passed, not the buffer's: an empty chunk reports 0 although one byte is
    // allocated.
    dispatch(vst::EFF_SET_CHUNK, 0, size, data.data());
    return true;
}

bool VstPlugin::editorRect(vst::Rect& rect) const {
    vst::Rect* answer = nullptr;
    dispatch(vst::EFF_EDITOR_GET_RECT, 0, 0, &answer);
    if (!answer) return false;
    rect = *answer;
    return true;
}

bool VstPlugin::openEditor(void* window) {
    if (!hasEditor() || editorOpen_) return false;
    dispatch(vst::EFF_EDITOR_OPEN, 0, 0, window);
    dispatch(vst::EFF_EDITOR_TOP);
    editorOpen_ = true;
    return true;
}

void VstPlugin::idleEditor() {
    if (editorOpen_) dispatch(vst::EFF_EDITOR_IDLE);
}

void VstPlugin::closeEditor() {
    if (!editorOpen_) return;
    // Cleared before the request, so a nested closeEditor or idleEditor during it does nothing.
    editorOpen_ = false;
    dispatch(vst::EFF_EDITOR_CLOSE);
}

vst::TimeInfo* VstPlugin::timeInfo(bool wantTempo) {
    // The record is rebuilt for each request, so a tempo and its flag from an earlier one do not
    // linger. The returned pointer stays valid as long as this object lives.
    time_ = vst::TimeInfo{};
    time_.sampleRate = host_->sampleRate();
    if (wantTempo) {
        time_.tempo = host_->bpm();
        time_.flags = vst::TIME_TEMPO_VALID;
    }
    return &time_;
}

bool VstPlugin::resizeRequest(int32_t width, int32_t height) {
    return editorSink_ && editorSink_->resizeEditor(width, height);
}

} // namespace vantor
