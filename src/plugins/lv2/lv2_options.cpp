/*
 * Fills the options array an LV2 plug-in reads at instantiation, pairing mapped keys and types
 * with pointers to this object's own fields.
 */
#include "plugins/lv2/lv2_options.h"

#include "plugins/lv2/lv2_urid_map.h"

namespace vantor {

Lv2Options::Lv2Options(const Lv2Urids& u, float sampleRate) : sampleRate_(sampleRate) {
    const auto option = [](LV2_URID key, LV2_URID type, uint32_t size, const void* value) {
        return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, key, size, type, value};
    };
    // Each entry keeps only an address, so this object must outlive every use of the array.
    options_[0] = option(u.paramSampleRate, u.atomFloat, sizeof(float), &sampleRate_);
    options_[1] = option(u.bufMinBlock, u.atomInt, sizeof(int32_t), &minBlock_);
    options_[2] = option(u.bufMaxBlock, u.atomInt, sizeof(int32_t), &maxBlock_);
    options_[3] = option(u.bufNominalBlock, u.atomInt, sizeof(int32_t), &nominalBlock_);
    options_[4] = option(u.bufSequenceSize, u.atomInt, sizeof(int32_t), &sequenceSize_);
    options_[5] = LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
}

} // namespace vantor
