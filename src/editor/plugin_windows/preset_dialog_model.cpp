/*
 * Keeps a sorted list of a plug-in library's presets in memory, writes it back to the preset file
 * after changes and sends chosen presets to the machine. open() must come first: it sets the
 * working copy, the file path and the list that the other actions rely on. One index runs over the
 * file's presets and then the plug-in's own, so isOwn() guards the actions that would change or
 * export a selected preset. Sending anything sets applied_, which close() looks at.
 */
#include "editor/plugin_windows/preset_dialog_model.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "engine/disk/byte_reader.h"
#include "engine/system/messages.h"
#include "plugins/presets/preset_file.h"
#include "plugins/presets/preset_target.h"

namespace vantor {

namespace {
constexpr const char* FILE_OPEN_ERROR = "File Open Error";
constexpr const char* FILE_SAVE_ERROR = "File Save Error";
constexpr const char* READ_FAILED = "Couldn't read from File. Operation Aborted";
constexpr const char* OPEN_FAILED = "Couldn't open File. Operation Aborted";

// Ignores ASCII case, so "bank.PRS" counts as having the ending and gets no second one.
bool endsWithPrs(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".prs";
}

// The one order for both sorting and inserting; the binary search in save() is valid only while
// presets_ is sorted by this same comparison.
bool byName(const Preset& a, const Preset& b) { return presetNameBefore(a.name, b.name); }

void showFull(MessageSink& messages) {
    messages.show("You have reached the maximum number of Presets. Your operation has Not been procesed.",
                  "Preset File Full");
}
} // namespace

PresetDialogModel::PresetDialogModel(PresetTarget& target, MessageSink& messages)
    : target_(&target), messages_(&messages) {}

bool PresetDialogModel::isVst() const { return target_->isVst(); }

// A negative count becomes 0, since callers cast the result to size_t, where -1 would turn into a
// huge size.
int32_t PresetDialogModel::parameterCount() const { return std::max(target_->parameterCount(), 0); }

void PresetDialogModel::open() {
    const int32_t n = parameterCount();
    workingCopy_ = Preset{};
    workingCopy_.values.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) workingCopy_.values[static_cast<size_t>(i)] = target_->presetValue(i);
    filePath_ = presetFilePath(target_->libraryPath());
    // Cleared before reading, so each early return below leaves an empty list with nothing
    // selected.
    presets_.clear();
    selected_ = -1;
    applied_ = false;

    std::vector<uint8_t> bytes;
    if (!readPresetFileBytes(filePath_, bytes)) return;  // no preset file: no presets
    ByteReader reader(bytes.data(), bytes.size());
    PresetFileContents contents;
    if (!parsePresetFile(reader, MAX_PRESETS, contents)) {
        messages_->show(READ_FAILED, FILE_OPEN_ERROR);
        return;
    }
    if (contents.parameterCount != n) {
        messages_->show("The current preset File is not up-to-date with the plugin.\nRename it and Import it",
                        "Preset File Error");
        return;
    }
    presets_ = std::move(contents.records);
    sortPresets();
}

const Preset& PresetDialogModel::selectedPreset() const {
    return selected_ >= 0 && !isOwn(selected_) ? presets_[static_cast<size_t>(selected_)] : workingCopy_;
}

// An index outside the list clears the selection, and clearing sends nothing even when previewing.
void PresetDialogModel::select(int32_t index) {
    selected_ = index >= 0 && index < listSize() ? index : -1;
    if (preview && selected_ >= 0) applySelected();
}

// With no selection this sends the working copy, which puts back the values the machine had at
// open().
void PresetDialogModel::applySelected() {
    if (!isOwn(selected_)) {
        sendPreset(selectedPreset());
        return;
    }
    // The plug-in's own presets follow the file's: with 3 presets from the file, list index 4 is
    // own_[1].
    const OwnPreset& own = own_[static_cast<size_t>(selected_) - presets_.size()];
    if (own.apply) own.apply();
    if (repaint) repaint();
    applied_ = true;
}

void PresetDialogModel::save(std::string_view typedName) {
    if (isOwn(selected_)) return;
    if (selected_ < 0) {
        // Only the file's presets count towards the limit, not the plug-in's own. Overwriting a
        // selected preset adds none and so skips this check.
        if (presets_.size() >= static_cast<size_t>(MAX_PRESETS)) {
            showFull(*messages_);
            return;
        }
        Preset preset{presetName(typedName), workingCopy_.values};
        if (preset.name.empty()) return;
        // upper_bound places the new preset after any of the same name. It still reads the name
        // intact, because std::move is only a cast and the contents move inside insert, after both
        // arguments are evaluated.
        presets_.insert(std::upper_bound(presets_.begin(), presets_.end(), preset, byName), std::move(preset));
    } else {
        // The name stays as it was, so the list is still in order and needs no sorting.
        presets_[static_cast<size_t>(selected_)].values = workingCopy_.values;
    }
    writeFile();
}

void PresetDialogModel::deleteSelected() {
    if (isOwn(selected_)) return;
    if (selected_ >= 0) presets_.erase(presets_.begin() + selected_);
    selected_ = -1;
    writeFile();
}

void PresetDialogModel::importFrom(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readPresetFileBytes(path, bytes)) {
        messages_->show(OPEN_FAILED, FILE_OPEN_ERROR);
        return;
    }
    ByteReader reader(bytes.data(), bytes.size());
    PresetFileContents contents;
    if (!parsePresetFile(reader, MAX_PRESETS, contents)) {
        messages_->show(READ_FAILED, FILE_OPEN_ERROR);
        return;
    }
    const size_t n = static_cast<size_t>(parameterCount());
    for (Preset& record : contents.records) {
        // Once the list is full, the remaining records are dropped without a message; those
        // already added are kept.
        if (presets_.size() >= static_cast<size_t>(MAX_PRESETS)) break;
        // Values the file does not have come from the working copy.
        const size_t fromFile = std::min(record.values.size(), n);
        // Brings each record to exactly n values. With n = 5, a record of 3 keeps its values 0 to
        // 2 and takes 3 and 4 from the working copy; a record of 8 is cut to 5 and the copy has
        // nothing to add. The working copy must hold n values itself.
        record.values.resize(n);
        std::copy(workingCopy_.values.begin() + static_cast<std::ptrdiff_t>(fromFile), workingCopy_.values.end(),
                  record.values.begin() + static_cast<std::ptrdiff_t>(fromFile));
        presets_.push_back(std::move(record));
    }
    sortPresets();
    // Sorting may have moved the presets, so the old index could now name a different one.
    selected_ = -1;
    writeFile();
}

bool PresetDialogModel::exportTo(const std::string& path) {
    if (isOwn(selected_)) return false;
    if (selected_ < 0) {
        messages_->show("You have to select a preset first.", FILE_SAVE_ERROR);
        return false;
    }
    const std::string target = endsWithPrs(path) ? path : path + ".prs";
    const int32_t n = parameterCount();
    std::vector<uint8_t> bytes;
    struct stat st {};
    // Only ENOENT means a new file. Any other stat failure counts as existing, so the read below
    // is tried and its failure reported instead of the file being taken as absent.
    const bool exists = stat(target.c_str(), &st) == 0 || errno != ENOENT;
    if (exists && !readPresetFileBytes(target, bytes)) {
        messages_->show(OPEN_FAILED, FILE_SAVE_ERROR);
        return false;
    }
    ByteReader reader(bytes.data(), bytes.size());
    PresetFileContents contents;
    // Contents that do not parse are replaced by an empty list with this plug-in's parameter
    // count, which passes the check below.
    if (!parsePresetFile(reader, MAX_PRESETS, contents)) contents = PresetFileContents{0, n, {}};
    if (contents.parameterCount != n) {
        messages_->show("Number of Parameters does not Match with file!", FILE_SAVE_ERROR);
        return false;
    }
    // The file keeps the records it can show; one it could not show would be lost behind them.
    if (contents.records.size() >= static_cast<size_t>(MAX_PRESETS) || contents.count >= MAX_PRESETS) {
        showFull(*messages_);
        return false;
    }
    contents.records.push_back(selectedPreset());
    switch (storePresetFile(target, presetFileBytes(contents.records, n))) {
    case PresetStore::Written: return true;
    case PresetStore::OpenFailed: messages_->show(OPEN_FAILED, FILE_SAVE_ERROR); return false;
    case PresetStore::WriteFailed: break;
    }
    messages_->show("Couldn't write to File. Operation Aborted", FILE_SAVE_ERROR);
    return false;
}

void PresetDialogModel::close() {
    // If a preview was sent and the selection then cleared, this sends the working copy, returning
    // the machine to its values from open().
    if (applied_) applySelected();
}

void PresetDialogModel::sendPreset(const Preset& preset) {
    // The smaller count bounds the loop, so a preset with fewer values leaves the machine's
    // remaining parameters untouched.
    const int32_t n = std::min(parameterCount(), static_cast<int32_t>(preset.values.size()));
    for (int32_t i = 0; i < n; ++i) {
        target_->applyPresetValue(i, preset.values[static_cast<size_t>(i)]);
        if (!target_->isVst() && repaint) repaint();
    }
    applied_ = true;
}

// Stable, so presets of equal name keep their order; imported ones, appended at the end, land
// after those already listed.
void PresetDialogModel::sortPresets() { std::stable_sort(presets_.begin(), presets_.end(), byName); }

bool PresetDialogModel::writeFile() { return writePresetFile(filePath_, presets_, parameterCount(), *messages_); }

} // namespace vantor
