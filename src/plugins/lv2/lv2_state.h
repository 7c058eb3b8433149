#pragma once
#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

namespace vantor {

class Lv2UridMap;

// A plug-in's state through its state interface, as bytes of our own layout: a property count,
// then for each property its key and type as URIs (so the bytes mean the same in another run),
// its flags and its value. Files a plug-in keeps are named by their absolute paths (map-path).
//
// User-interface thread, the instance not running (the song's lock held while the machine plays).
class Lv2State {
public:
    explicit Lv2State(Lv2UridMap& urids);
    Lv2State(const Lv2State&) = delete;
    Lv2State& operator=(const Lv2State&) = delete;

    // The features state calls hand the plug-in beside the instance's own: map-path and free-path.
    const LV2_Feature* mapPathFeature() const { return &mapPathFeature_; }
    const LV2_Feature* freePathFeature() const { return &freePathFeature_; }

    // False when the plug-in has no state or its save fails; `bytes` then holds nothing.
    bool save(LV2_Handle instance, const LV2_State_Interface* interface, const LV2_Feature* const* features,
              std::vector<uint8_t>& bytes);
    // False when the bytes are damaged (nothing is handed to the plug-in then) or the plug-in refuses them.
    bool restore(LV2_Handle instance, const LV2_State_Interface* interface, const LV2_Feature* const* features,
                 const uint8_t* bytes, size_t size);

    // Whether bytes hold a whole state of this layout (fuzzing, the song reader).
    static bool wellFormed(const uint8_t* bytes, size_t size);

private:
    Lv2UridMap* urids_;
    LV2_State_Map_Path mapPath_;
    LV2_State_Free_Path freePath_;
    LV2_Feature mapPathFeature_;
    LV2_Feature freePathFeature_;
};

} // namespace vantor
