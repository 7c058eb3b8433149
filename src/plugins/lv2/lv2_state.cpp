/*
 * Saves and restores a plug-in's state through callbacks the plug-in itself calls. On save,
 * `store` appends a record per property to the byte vector; on restore, the bytes are parsed whole
 * into a list first, and `retrieve` then looks keys up in it. While either call runs, `paths_`
 * points at the caller's paths, so the path features handed to the plug-in answer for that song.
 * File names can also be rewritten in the bytes alone, with no plug-in involved.
 */
#include "plugins/lv2/lv2_state.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <lv2/atom/atom.h>

#include "engine/disk/byte_reader.h"
#include "plugins/lv2/lv2_urid_map.h"

namespace vantor {

namespace {

constexpr uint32_t MOST_PROPERTIES = 1 << 16;

// One parsed record. `value` points into the bytes given to `parse` and is no copy, so those bytes
// must outlive the list.
struct Property {
    LV2_URID key;
    LV2_URID type;
    uint32_t flags;
    const uint8_t* value;
    uint32_t size;
};

// Reaches `store` as its handle; `count` is written into the head of the bytes once the plug-in is
// done.
struct SaveContext {
    Lv2UridMap* urids;
    std::vector<uint8_t>* bytes;
    uint32_t count = 0;
};

// Low byte first: 258 is written as 2, 1, 0, 0.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 16-bit length, low byte first, then the text without its ending zero; text beyond 65535 bytes
// is cut.
void putText(std::vector<uint8_t>& out, const char* text) {
    const size_t n = std::min<size_t>(std::strlen(text), 0xFFFF);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.insert(out.end(), text, text + n);
}

// Called by the plug-in for each property while `save` runs. The ids are turned back into URIs
// because their numbers hold for this run only. All checks come before the first append, so a
// refused property leaves no half-written record behind.
LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                       uint32_t flags) {
    auto* c = static_cast<SaveContext*>(handle);
    const char* keyUri = c->urids->unmap(key);
    const char* typeUri = c->urids->unmap(type);
    if (!keyUri || !typeUri || (size > 0 && !value) || size > UINT32_MAX) return LV2_STATE_ERR_UNKNOWN;
    std::vector<uint8_t>& out = *c->bytes;
    putText(out, keyUri);
    putText(out, typeUri);
    putU32(out, flags);
    putU32(out, static_cast<uint32_t>(size));
    const auto* v = static_cast<const uint8_t*>(value);
    out.insert(out.end(), v, v + size);
    ++c->count;
    return LV2_STATE_SUCCESS;
}

bool readText(ByteReader& r, std::string& text) {
    uint16_t n = 0;
    if (!r.readU16(n) || n > r.remaining()) return false;
    text.assign(reinterpret_cast<const char*>(r.current()), n);
    return r.skip(n);
}

// Every property, or false when the bytes do not hold them whole. `urids` null: only checks.
bool parse(const uint8_t* bytes, size_t size, Lv2UridMap* urids, std::vector<Property>* properties) {
    ByteReader r(bytes, size);
    uint32_t count = 0;
    if (!r.readU32(count) || count > MOST_PROPERTIES) return false;
    std::string key, type;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t flags = 0, length = 0;
        if (!readText(r, key) || !readText(r, type) || !r.readU32(flags) || !r.readU32(length)) return false;
        // Taken before the skip, which moves the reader past the value.
        const uint8_t* value = r.current();
        if (length > r.remaining() || !r.skip(length)) return false;
        if (urids && properties)
            properties->push_back({urids->map(key.c_str()), urids->map(type.c_str()), flags, value, length});
    }
    // Bytes left over after the last property count as damage too.
    return r.atEnd();
}

struct RestoreContext {
    const std::vector<Property>* properties;
};

// Called by the plug-in while `restore` runs. If a key occurs twice the first record wins. The
// pointer returned leads into the saved bytes, so the plug-in must copy what it wants to keep. An
// unknown key gives null and leaves the out-parameters untouched.
const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
    auto* c = static_cast<RestoreContext*>(handle);
    for (const Property& p : *c->properties) {
        if (p.key != key) continue;
        if (size) *size = p.size;
        if (type) *type = p.type;
        if (flags) *flags = p.flags;
        return p.value;
    }
    return nullptr;
}

// A copy the plug-in frees with free-path (or free()); null when there is no memory for it.
char* copyPath(const std::string& path) {
    char* copy = static_cast<char*>(std::malloc(path.size() + 1));
    if (copy) std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

// The paths of the call in progress for its duration, then absolute ones again.
class PathsInUse {
public:
    // `slot` is a reference to the pointer itself, so this changes the owner's `paths_`. The
    // destructor resets it on every way out of the scope, so it is not left pointing at paths the
    // caller may since have destroyed; `otherwise` must live as long as the slot.
    PathsInUse(const Lv2StatePaths*& slot, const Lv2StatePaths& paths, const Lv2StatePaths& otherwise)
        : slot_(slot), otherwise_(otherwise) {
        slot_ = &paths;
    }
    ~PathsInUse() { slot_ = &otherwise_; }
    PathsInUse(const PathsInUse&) = delete;
    PathsInUse& operator=(const PathsInUse&) = delete;

private:
    const Lv2StatePaths*& slot_;
    const Lv2StatePaths& otherwise_;
};

// The plug-in calls these through C: nothing may be thrown back to it (null: no memory).
template <typename Map>
char* answer(Map map) noexcept {
    try {
        return copyPath(map());
    } catch (...) {
        return nullptr;
    }
}

} // namespace

// The handle is the Lv2State, as the constructor set it. `paths_` is read at the time of the call,
// so the same feature answers differently from one save or restore to the next.
char* Lv2State::abstractPath(LV2_State_Map_Path_Handle handle, const char* path) {
    const Lv2StatePaths& paths = *static_cast<Lv2State*>(handle)->paths_;
    return path ? answer([&] { return paths.abstractPath(path); }) : nullptr;
}

char* Lv2State::absolutePath(LV2_State_Map_Path_Handle handle, const char* path) {
    const Lv2StatePaths& paths = *static_cast<Lv2State*>(handle)->paths_;
    return path ? answer([&] { return paths.absolutePath(path); }) : nullptr;
}

char* Lv2State::makePath(LV2_State_Make_Path_Handle handle, const char* path) {
    const Lv2StatePaths& paths = *static_cast<Lv2State*>(handle)->paths_;
    char* made = path ? answer([&] { return paths.makePath(path); }) : nullptr;
    // An empty answer is no path: the folder could not be made.
    if (made && !*made) {
        std::free(made);
        made = nullptr;
    }
    return made;
}

// The feature structs hold the addresses of this object and of its own members, so it must stay
// where it was built for as long as a plug-in may use them.
Lv2State::Lv2State(Lv2UridMap& urids) : urids_(&urids) {
    mapPath_ = {this, abstractPath, absolutePath};
    makePath_ = {this, makePath};
    freePath_ = {this, [](LV2_State_Free_Path_Handle, char* path) { std::free(path); }};
    mapPathFeature_ = {LV2_STATE__mapPath, &mapPath_};
    makePathFeature_ = {LV2_STATE__makePath, &makePath_};
    freePathFeature_ = {LV2_STATE__freePath, &freePath_};
}

bool Lv2State::save(LV2_Handle instance, const LV2_State_Interface* interface, const LV2_Feature* const* features,
                    const Lv2StatePaths& paths, std::vector<uint8_t>& bytes) {
    // Room for the property count, which is known only after the plug-in has stored everything;
    // three properties make it 3, 0, 0, 0.
    bytes.assign(4, 0);
    if (!interface || !interface->save) return bytes.clear(), false;
    SaveContext context{urids_, &bytes};
    const PathsInUse inUse(paths_, paths, absoluteOnly_);
    const LV2_State_Status status =
        interface->save(instance, store, &context, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
    // Emptied, not left as it is: four zero bytes alone would pass as a valid state with no
    // properties.
    if (status != LV2_STATE_SUCCESS) return bytes.clear(), false;
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(context.count >> (8 * i));
    return true;
}

bool Lv2State::restore(LV2_Handle instance, const LV2_State_Interface* interface,
                       const LV2_Feature* const* features, const Lv2StatePaths& paths, const uint8_t* bytes,
                       size_t size) {
    if (!interface || !interface->restore) return false;
    std::vector<Property> properties;
    // Also maps the stored URIs to this run's ids, which is what `retrieve` compares.
    if (!parse(bytes, size, urids_, &properties)) return false;
    RestoreContext context{&properties};
    const PathsInUse inUse(paths_, paths, absoluteOnly_);
    return interface->restore(instance, retrieve, &context, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features) ==
           LV2_STATE_SUCCESS;
}

bool Lv2State::wellFormed(const uint8_t* bytes, size_t size) { return parse(bytes, size, nullptr, nullptr); }

bool Lv2State::mapFileNames(const uint8_t* bytes, size_t size,
                            const std::function<std::string(const std::string&)>& map, std::vector<uint8_t>& out) {
    // The loop below ignores the results of its reads and relies on this check having proved that
    // each length fits. `out` is cleared before the reading starts, so it must not be the vector
    // that `bytes` points into.
    if (!wellFormed(bytes, size)) return false;
    ByteReader r(bytes, size);
    uint32_t count = 0;
    r.readU32(count);
    out.clear();
    // The count carries over, since each property is written back and at most its value changes.
    putU32(out, count);
    std::string key, type;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t flags = 0, length = 0;
        readText(r, key);
        readText(r, type);
        r.readU32(flags);
        r.readU32(length);
        const auto* value = reinterpret_cast<const char*>(r.current());
        r.skip(length);
        putText(out, key.c_str());
        putText(out, type.c_str());
        putU32(out, flags);
        // A path is its text and the ending zero; anything else stays as it was.
        if (type == LV2_ATOM__Path && length > 0 && value[length - 1] == '\0' && std::strlen(value) == length - 1) {
            const std::string name = map(value);
            // The length includes the ending zero: "a.wav" is stored as 6 bytes.
            putU32(out, static_cast<uint32_t>(name.size() + 1));
            out.insert(out.end(), name.c_str(), name.c_str() + name.size() + 1);
        } else {
            putU32(out, length);
            out.insert(out.end(), value, value + length);
        }
    }
    return true;
}

} // namespace vantor
