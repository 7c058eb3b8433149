#pragma once
#include "editor/undo/change.h"

namespace vantor {

// One field of the song (a plain value or a Relaxed<>): before and after by value.
template <typename Field>
class FieldChange final : public Change {
public:
    FieldChange(Field& field, uint32_t refresh, SongMutex* lock = nullptr)
        : Change(lock, refresh), field_(&field), before_(field), after_(field) {}

    bool capture() override {
        after_ = *field_;
        return !(after_ == before_);
    }
    void revert() override { *field_ = before_; }
    void apply() override { *field_ = after_; }
    size_t bytes() const override { return sizeof(*this); }
    bool absorb(Change& later) override {
        auto* same = dynamic_cast<FieldChange*>(&later);
        if (!same || same->field_ != field_) return false;
        after_ = same->after_;
        return true;
    }

private:
    Field* field_;
    Field before_;
    Field after_;
};

} // namespace vantor
