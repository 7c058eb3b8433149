/*
 * Keeps key, slot and track entries in order of arrival, oldest first; eviction and the search for
 * a later owner both depend on that order, which forget preserves through remove_if.
 */
#include "editor/pattern/held_previews.h"

#include <algorithm>

namespace vantor {

void HeldPreviews::add(int32_t key, int32_t slot, int32_t track) {
    if (count_ == CAPACITY) {
        std::copy(held_.begin() + 1, held_.end(), held_.begin());
        --count_;
    }
    held_[count_++] = {key, slot, track};
}

bool HeldPreviews::holds(int32_t key) const {
    return std::any_of(held_.begin(), held_.begin() + count_, [key](const Held& h) { return h.key == key; });
}

// Later entries of the same key do not count: only another key on the same slot and track takes
// over.
bool HeldPreviews::takenLater(int32_t i) const {
    for (int32_t j = i + 1; j < count_; ++j)
        if (held_[j].key != held_[i].key && held_[j].slot == held_[i].slot && held_[j].track == held_[i].track)
            return true;
    return false;
}

void HeldPreviews::forget(int32_t key) {
    const auto end = std::remove_if(held_.begin(), held_.begin() + count_, [key](const Held& h) { return h.key == key; });
    count_ = static_cast<int32_t>(end - held_.begin());
}

} // namespace vantor
