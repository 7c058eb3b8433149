#pragma once
#include <cstdint>

namespace vantor {

// Whether the song holds changes that no file has yet: the title's mark, "Save changes to …?" and
// the autosave copy follow it. User-interface thread.
class SongChanges {
public:
    virtual ~SongChanges() = default;
    virtual bool modified() const = 0;
    // Moves on whenever the song's content may have changed (an edit, an undo, a redo), so that a
    // copy is written once for each state.
    virtual uint64_t revision() const = 0;
    // The song was written to its file.
    virtual void saved() = 0;
    // The song was replaced: by New or Open (not modified), or by a recovered copy (modified).
    virtual void replaced(bool modified) = 0;
};

// A plain flag, for models used without an undo history.
class ModifiedFlag final : public SongChanges {
public:
    bool modified() const override { return modified_; }
    uint64_t revision() const override { return revision_; }
    void saved() override { modified_ = false; }
    void replaced(bool modified) override {
        modified_ = modified;
        ++revision_;
    }
    void edited() {
        modified_ = true;
        ++revision_;
    }

private:
    bool modified_ = false;
    uint64_t revision_ = 0;
};

} // namespace vantor
