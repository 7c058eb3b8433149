// LV2 plug-ins of our own for the tests and the benchmark. Each does one plain thing the tests can
// check exactly (test_lv2.ttl describes their ports):
//   tone      instrument: while a note sounds, the left output is velocity / 127 times `level`, the
//             right its negative; it copies the tempo of time:Position into its `bpm` output
//   gain      effect: each output is its input times `level` plus `offset`
//   stateful  mono instrument with a worker and state: a note asks the worker for twice its number,
//             the answer becomes the level it outputs (answer / 256) and its state
//   nothing   effect whose run does nothing
//   null      its instantiate returns nothing
//   crash     dies in instantiate
//   filer     effect whose state names a file (`file`, an atom:Path through map-path) and, when the
//             host offers make-path, a file it writes at save ("take/made.txt", holding "made")
// Built twice: TEST_LV2_REORDERED gives `gain` its ports in another order (test_lv2_reordered.ttl).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>
#include <string>

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

namespace {

// Implements small LV2 plug-ins that share one instance struct and one set of entry points. The
// host fetches descriptors through lv2_descriptor, instantiate finds the kind from the
// descriptor's place in the table, and run then branches on that kind. The order of Kind must
// therefore match the order of `descriptors`. Worker and state functions reach the host through
// the extension data of the plug-ins that have them. The stateful one passes a note from run
// through work to workResponse, whose result both run and save read; the filer does its work in
// save and restore alone.
enum Kind { TONE, GAIN, STATEFUL, NOTHING, NULL_INSTANCE, CRASH, FILER };

#if defined(TEST_LV2_REORDERED)
// gain: offset, level, out R, out L, in R, in L
enum GainPort { G_OFFSET = 0, G_LEVEL = 1, G_OUT_R = 2, G_OUT_L = 3, G_IN_R = 4, G_IN_L = 5 };
#else
// These numbers have to match the port indices in the plug-in's ttl file. The other build reverses
// them, so `level` moves from 4 to 1; values kept by index instead of by symbol would end up at
// the wrong port.
enum GainPort { G_IN_L = 0, G_IN_R = 1, G_OUT_L = 2, G_OUT_R = 3, G_LEVEL = 4, G_OFFSET = 5 };
#endif

// Holds the data of all kinds; each uses the fields it needs and leaves the rest at their
// defaults.
struct Plugin {
    Kind kind = TONE;
    LV2_URID_Map* map = nullptr;
    LV2_Worker_Schedule* schedule = nullptr;
    // Numbers the host gives for URIs, looked up once in instantiate, because the mapping need not
    // be fast enough for run.
    LV2_URID midiEvent = 0, atomObject = 0, atomFloat = 0, atomInt = 0, timePosition = 0, timeBpm = 0, replyKey = 0;
    LV2_URID atomPath = 0, fileKey = 0, madeKey = 0;
    // Buffers owned by the host, which may connect others between two runs, so their addresses are
    // looked up again at each use.
    void* ports[8] = {};
    float level = 0.0f;  // tone: the sounding level before `level`
    // The worker's last answer. It is what the output plays, what save stores and what restore
    // sets.
    int32_t reply = 0;   // stateful
    std::string file;    // filer: absolute paths
    std::string made;
};

// Declared early because the descriptor table names instantiate, which in turn needs this
// function.
Kind kindOf(const LV2_Descriptor* d);

// Gives the port's buffer as floats without a check, so the host must have connected port `i`
// before run.
float* port(Plugin* p, int i) { return static_cast<float*>(p->ports[i]); }

LV2_Handle instantiate(const LV2_Descriptor* d, double, const char*, const LV2_Feature* const* features) {
    const Kind kind = kindOf(d);
    // Both failing kinds leave before anything is allocated.
    if (kind == NULL_INSTANCE) return nullptr;
    if (kind == CRASH) std::abort();
    auto* p = new (std::nothrow) Plugin;
    if (!p) return nullptr;
    p->kind = kind;
    // The feature list ends with a null entry, and the list itself may be null.
    for (int i = 0; features && features[i]; ++i) {
        if (!std::strcmp(features[i]->URI, LV2_URID__map)) p->map = static_cast<LV2_URID_Map*>(features[i]->data);
        if (!std::strcmp(features[i]->URI, LV2_WORKER__schedule))
            p->schedule = static_cast<LV2_Worker_Schedule*>(features[i]->data);
    }
    // Without the map no event or state key can be recognised, and the stateful plug-in cannot run
    // without a worker. The instance is freed here since the host gets null and has nothing to
    // pass to cleanup.
    if (!p->map || (kind == STATEFUL && !p->schedule)) {
        delete p;
        return nullptr;
    }
    const auto m = [p](const char* uri) { return p->map->map(p->map->handle, uri); };
    p->midiEvent = m(LV2_MIDI__MidiEvent);
    p->atomObject = m(LV2_ATOM__Object);
    p->atomFloat = m(LV2_ATOM__Float);
    p->atomInt = m(LV2_ATOM__Int);
    p->timePosition = m(LV2_TIME__Position);
    p->timeBpm = m(LV2_TIME__beatsPerMinute);
    p->replyKey = m("urn:vantor:test:reply");
    p->atomPath = m(LV2_ATOM__Path);
    p->fileKey = m("urn:vantor:test:file");
    p->madeKey = m("urn:vantor:test:made");
    return p;
}

void connect(LV2_Handle h, uint32_t i, void* data) {
    // Indices past the array are ignored; the highest port the code reads is 6.
    if (i < 8) static_cast<Plugin*>(h)->ports[i] = data;
}

// Handles the events of the sequence in port 0, writing `write(from, to)` between them.
template <typename Write, typename Handle>
void walkEvents(Plugin* p, uint32_t frames, Write write, Handle handle) {
    const auto* seq = static_cast<const LV2_Atom_Sequence*>(p->ports[0]);
    uint32_t done = 0;
    LV2_ATOM_SEQUENCE_FOREACH(seq, ev) {
        // Events at or past the end of the block count as being at its end: with 64 frames, an
        // event at 80 is handled at 64, after all samples are written.
        const auto at = static_cast<uint32_t>(ev->time.frames < frames ? ev->time.frames : frames);
        // Samples before the event are written first, so they keep the old level. With 64 frames
        // and a note at 16, this writes 0 to 16, then handles the note, and the last call writes
        // 16 to 64.
        write(done, at);
        done = at;
        handle(&ev->body);
    }
    // Writes the rest of the block, or all of it when there were no events.
    write(done, frames);
}

void runTone(Plugin* p, uint32_t frames) {
    walkEvents(
        p, frames,
        [p](uint32_t from, uint32_t to) {
            // Port 1 is left, 2 is right and 3 the level control. `p->level` stays between blocks,
            // so a held note sounds on.
            for (uint32_t i = from; i < to; ++i) {
                port(p, 1)[i] = p->level * *port(p, 3);
                port(p, 2)[i] = -p->level * *port(p, 3);
            }
        },
        [p](const LV2_Atom* atom) {
            // Shorter messages are skipped, as the code below reads up to the third byte.
            if (atom->type == p->midiEvent && atom->size >= 3) {
                const auto* msg = reinterpret_cast<const uint8_t*>(atom + 1);
                // The mask drops the channel. Velocity 127 gives 1.0 and 64 about 0.504. A note-on
                // with velocity 0 fails this test and ends the note below, as MIDI defines it.
                if ((msg[0] & 0xF0) == 0x90 && msg[2] > 0) p->level = msg[2] / 127.0f;
                else if ((msg[0] & 0xF0) == 0x80 || (msg[0] & 0xF0) == 0x90) p->level = 0.0f;
            } else if (atom->type == p->atomObject) {
                const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
                const LV2_Atom* bpm = nullptr;
                if (object->body.otype != p->timePosition) return;
                // The zero ends the list of keys asked for. `bpm` stays null when the object has
                // no tempo, and the output then keeps its last value.
                lv2_atom_object_get(object, p->timeBpm, &bpm, 0);
                if (bpm && bpm->type == p->atomFloat) *port(p, 6) = reinterpret_cast<const LV2_Atom_Float*>(bpm)->body;
            }
        });
}

void runStateful(Plugin* p, uint32_t frames) {
    walkEvents(
        p, frames,
        [p](uint32_t from, uint32_t to) {
            // Note 64 leads to the answer 128, which plays as 0.5.
            for (uint32_t i = from; i < to; ++i) port(p, 1)[i] = static_cast<float>(p->reply) / 256.0f;
        },
        [p](const LV2_Atom* atom) {
            if (atom->type != p->midiEvent || atom->size < 3) return;
            const auto* msg = reinterpret_cast<const uint8_t*>(atom + 1);
            // The velocity is not looked at, so a note-on with velocity 0 asks the worker too.
            if ((msg[0] & 0xF0) != 0x90) return;
            const int32_t note = msg[1];
            // The doubling is left to work, outside the audio code. `note` is a local variable, so
            // this counts on the host copying its bytes.
            p->schedule->schedule_work(p->schedule->handle, sizeof note, &note);
        });
}

// Kinds without a branch here, such as the filer, leave their ports untouched.
void run(LV2_Handle h, uint32_t frames) {
    auto* p = static_cast<Plugin*>(h);
    if (p->kind == TONE) runTone(p, frames);
    if (p->kind == STATEFUL) runStateful(p, frames);
    if (p->kind == GAIN)
        for (uint32_t i = 0; i < frames; ++i) {
            // With level 2 and offset -0.5, an input of 0.5 gives 0.5 and silence gives -0.5, so
            // both controls show in the output.
            port(p, G_OUT_L)[i] = port(p, G_IN_L)[i] * *port(p, G_LEVEL) + *port(p, G_OFFSET);
            port(p, G_OUT_R)[i] = port(p, G_IN_R)[i] * *port(p, G_LEVEL) + *port(p, G_OFFSET);
        }
}

void cleanup(LV2_Handle h) { delete static_cast<Plugin*>(h); }

// Does not touch the instance: the note comes in with the request and the answer goes back through
// `respond`, so nothing is shared with a run going on at the same time.
LV2_Worker_Status work(LV2_Handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                       uint32_t size, const void* data) {
    if (size != sizeof(int32_t)) return LV2_WORKER_ERR_UNKNOWN;
    int32_t note;
    // Copied because the host's bytes need not be aligned for an int32_t.
    std::memcpy(&note, data, sizeof note);
    const int32_t answer = 2 * note;
    return respond(handle, sizeof answer, &answer);
}

LV2_Worker_Status workResponse(LV2_Handle h, uint32_t size, const void* body) {
    // This is the place where the answer enters the instance. One of another size is ignored and
    // `reply` stays as it was.
    if (size == sizeof(int32_t)) std::memcpy(&static_cast<Plugin*>(h)->reply, body, sizeof(int32_t));
    return LV2_WORKER_SUCCESS;
}

LV2_State_Status save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const*) {
    auto* p = static_cast<Plugin*>(h);
    // Key, type and size must agree with what restore checks.
    return store(handle, p->replyKey, &p->reply, sizeof p->reply, p->atomInt,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                         const LV2_Feature* const*) {
    auto* p = static_cast<Plugin*>(h);
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* value = retrieve(handle, p->replyKey, &size, &type, &flags);
    // A missing value or one of another type or size leaves `reply` unchanged and is reported to
    // the host.
    if (!value || size != sizeof p->reply || type != p->atomInt) return LV2_STATE_ERR_NO_PROPERTY;
    std::memcpy(&p->reply, value, sizeof p->reply);
    return LV2_STATE_SUCCESS;
}

template <typename Feature>
const Feature* feature(const LV2_Feature* const* features, const char* uri) {
    // Gives the data of the first feature with this URI, or null when the host does not offer it
    // or passes no list.
    for (int i = 0; features && features[i]; ++i)
        if (!std::strcmp(features[i]->URI, uri)) return static_cast<const Feature*>(features[i]->data);
    return nullptr;
}

// The path features a state call got, and the paths they hand out.
struct PathFeatures {
    explicit PathFeatures(const LV2_Feature* const* features)
        : map(feature<LV2_State_Map_Path>(features, LV2_STATE__mapPath)),
          make(feature<LV2_State_Make_Path>(features, LV2_STATE__makePath)),
          free(feature<LV2_State_Free_Path>(features, LV2_STATE__freePath)) {}
    // The text of a path the host allocated, which it then frees ("" for null).
    std::string take(char* path) const {
        // The text is copied before the path is freed. A host without free-path gets plain
        // std::free, written with std:: because the member `free` hides the function here.
        const std::string text = path ? path : "";
        if (path) free ? free->free_path(free->handle, path) : std::free(path);
        return text;
    }
    // Both saveFiler and restoreFiler refuse to work without this one; the other two features may
    // be null.
    const LV2_State_Map_Path* map;
    const LV2_State_Make_Path* make;
    const LV2_State_Free_Path* free;
};

// Stores `path` by the name map-path gives it.
LV2_State_Status storePath(Plugin* p, LV2_State_Store_Function store, LV2_State_Handle handle, LV2_URID key,
                           const std::string& path, const PathFeatures& f) {
    const std::string name = f.take(f.map->abstract_path(f.map->handle, path.c_str()));
    // The size includes the ending zero, which retrievePath requires.
    return store(handle, key, name.c_str(), name.size() + 1, p->atomPath, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status saveFiler(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                           const LV2_Feature* const* features) {
    auto* p = static_cast<Plugin*>(h);
    const PathFeatures f(features);
    if (!f.map) return LV2_STATE_ERR_NO_FEATURE;
    if (f.make) {
        const std::string made = f.take(f.make->path(f.make->handle, "take/made.txt"));
        // `made` changes only once the new file could be opened. If the host gives no path or
        // opening fails, the path from before is kept and stored below.
        if (std::FILE* out = made.empty() ? nullptr : std::fopen(made.c_str(), "w")) {
            std::fputs("made", out);
            std::fclose(out);
            p->made = made;
        }
    }
    LV2_State_Status status = storePath(p, store, handle, p->fileKey, p->file, f);
    // The second path is stored only when there is one and the first went in, so the status
    // returned is that of the last store tried.
    if (status == LV2_STATE_SUCCESS && !p->made.empty()) status = storePath(p, store, handle, p->madeKey, p->made, f);
    return status;
}

// The absolute path map-path gives the stored name of `key`; false when there is none.
bool retrievePath(Plugin* p, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, LV2_URID key,
                  const PathFeatures& f, std::string& path) {
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const auto* value = static_cast<const char*>(retrieve(handle, key, &size, &type, &flags));
    // The size is tested for 0 before the last byte is read. Without an ending zero the value is
    // refused, as absolute_path takes a C string. On false, `path` is left as it was.
    if (!value || type != p->atomPath || size == 0 || value[size - 1] != '\0') return false;
    path = f.take(f.map->absolute_path(f.map->handle, value));
    return true;
}

LV2_State_Status restoreFiler(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                              const LV2_Feature* const* features) {
    auto* p = static_cast<Plugin*>(h);
    const PathFeatures f(features);
    if (!f.map) return LV2_STATE_ERR_NO_FEATURE;
    if (!retrievePath(p, retrieve, handle, p->fileKey, f, p->file)) return LV2_STATE_ERR_NO_PROPERTY;
    // A state without a made file is valid. Clearing the old path keeps the next save from storing
    // a file that belongs to the earlier state.
    if (!retrievePath(p, retrieve, handle, p->madeKey, f, p->made)) p->made.clear();
    return LV2_STATE_SUCCESS;
}

const void* filerExtensionData(const char* uri) {
    // Static, because the host goes on using the returned table after this call.
    static const LV2_State_Interface state = {saveFiler, restoreFiler};
    return std::strcmp(uri, LV2_STATE__interface) ? nullptr : &state;
}

const void* extensionData(const char* uri) {
    // The null entry is the optional call at the end of a run, which this plug-in does not need.
    static const LV2_Worker_Interface worker = {work, workResponse, nullptr};
    static const LV2_State_Interface state = {save, restore};
    if (!std::strcmp(uri, LV2_WORKER__interface)) return &worker;
    if (!std::strcmp(uri, LV2_STATE__interface)) return &state;
    return nullptr;
}

const void* noExtensionData(const char*) { return nullptr; }

// New entries need a Kind at the same position. The two null entries in each row are activate and
// deactivate, which LV2 allows to be absent.
const LV2_Descriptor descriptors[] = {
    {"urn:vantor:test:tone", instantiate, connect, nullptr, run, nullptr, cleanup, noExtensionData},
    {"urn:vantor:test:gain", instantiate, connect, nullptr, run, nullptr, cleanup, noExtensionData},
    {"urn:vantor:test:stateful", instantiate, connect, nullptr, run, nullptr, cleanup, extensionData},
    {"urn:vantor:test:nothing", instantiate, connect, nullptr, run, nullptr, cleanup, noExtensionData},
    {"urn:vantor:test:null", instantiate, connect, nullptr, run, nullptr, cleanup, noExtensionData},
    {"urn:vantor:test:crash", instantiate, connect, nullptr, run, nullptr, cleanup, noExtensionData},
    {"urn:vantor:test:filer", instantiate, connect, nullptr, run, nullptr, cleanup, filerExtensionData},
};

constexpr uint32_t DESCRIPTORS = sizeof descriptors / sizeof descriptors[0];

// The distance from the start of the table is the kind: the third entry is at distance 2, which is
// STATEFUL. This holds only for pointers into this table, such as lv2_descriptor hands out.
Kind kindOf(const LV2_Descriptor* d) { return static_cast<Kind>(d - descriptors); }

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    // The host counts up from 0 until it gets null, so index 6 gives the filer and 7 ends the
    // list.
    return index < DESCRIPTORS ? &descriptors[index] : nullptr;
}
