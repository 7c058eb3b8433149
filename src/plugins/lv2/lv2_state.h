#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "plugins/lv2/lv2_state_paths.h"

namespace vantor {

class Lv2UridMap;

// A plug-in's state through its state interface, as bytes of our own layout: a property count,
// then for each property its key and type as URIs (so the bytes mean the same in another run),
// its flags and its value. Files a plug-in keeps are named as `Lv2StatePaths` says (map-path), and
// new ones made where it says (make-path); both features answer for the call in progress only.
//
// User-interface thread, the instance not running (the song's lock held while the machine plays).
class Lv2State {
public:
    explicit Lv2State(Lv2UridMap& urids);
    Lv2State(const Lv2State&) = delete;
    Lv2State& operator=(const Lv2State&) = delete;

    // The features state calls hand the plug-in beside the instance's own: map-path, make-path and
    // free-path.
    const LV2_Feature* mapPathFeature() const { return &mapPathFeature_; }
    const LV2_Feature* makePathFeature() const { return &makePathFeature_; }
    const LV2_Feature* freePathFeature() const { return &freePathFeature_; }

    // False when the plug-in has no state or its save fails; `bytes` then holds nothing.
    bool save(LV2_Handle instance, const LV2_State_Interface* interface, const LV2_Feature* const* features,
              const Lv2StatePaths& paths, std::vector<uint8_t>& bytes);
    // False when the bytes are damaged (nothing is handed to the plug-in then) or the plug-in refuses them.
    bool restore(LV2_Handle instance, const LV2_State_Interface* interface, const LV2_Feature* const* features,
                 const Lv2StatePaths& paths, const uint8_t* bytes, size_t size);

    // Whether bytes hold a whole state of this layout (fuzzing, the song reader).
    static bool wellFormed(const uint8_t* bytes, size_t size);
    // The same state with every file name (an atom:Path value) replaced by `map` of it, without the
    // plug-in; false when the bytes are damaged.
    static bool mapFileNames(const uint8_t* bytes, size_t size,
                             const std::function<std::string(const std::string&)>& map, std::vector<uint8_t>& out);

private:
    static char* abstractPath(LV2_State_Map_Path_Handle handle, const char* path);
    static char* absolutePath(LV2_State_Map_Path_Handle handle, const char* path);
    static char* makePath(LV2_State_Make_Path_Handle handle, const char* path);

    Lv2UridMap* urids_;
    Lv2StatePaths absoluteOnly_;
    const Lv2StatePaths* paths_ = &absoluteOnly_;  // the call in progress's
    LV2_State_Map_Path mapPath_;
    LV2_State_Make_Path makePath_;
    LV2_State_Free_Path freePath_;
    LV2_Feature mapPathFeature_;
    LV2_Feature makePathFeature_;
    LV2_Feature freePathFeature_;
};

} // namespace vantor
