/*
 * Keeps settings in a sorted map of sections, each a sorted map of typed values, with key paths
 * and names compared without regard to ASCII case. Reads go through find and succeed only when the
 * stored type matches; on failure the caller's variable is left untouched. The typed writers build
 * a SettingValue and pass it to write, which creates the section when needed. Nothing here touches
 * the disk.
 */
#include "config/memory_settings.h"

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {
// Folds A to Z only and ignores the locale, so the map order cannot change between environments.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True only for paths below the key: with key "A", "a\B" matches, but "A" and "AB" do not.
bool startsWithKey(std::string_view path, std::string_view key) {
    if (path.size() <= key.size() || path[key.size()] != '\\') return false;
    return std::equal(key.begin(), key.end(), path.begin(), [](char a, char b) { return lower(a) == lower(b); });
}
} // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

// A key also counts as existing when only a key below it has been stored.
bool MemorySettings::keyExists(std::string_view key) const {
    auto it = sections_.lower_bound(key);
    if (it == sections_.end()) return false;
    // lower_bound returns the first entry not less than the key, so if the key is not less either,
    // the two are equal.
    if (!CaseInsensitiveLess{}(key, it->first)) return true;  // the key itself
    // The scan can't stop at the first mismatch: "A B" sorts between "A" and "A\B", because a
    // space comes before a backslash.
    for (; it != sections_.end(); ++it)
        if (startsWithKey(it->first, key)) return true;
    return false;
}

bool MemorySettings::createKey(std::string_view key) {
    if (failKeys || key.empty()) return false;
    // A section that already exists keeps its values.
    if (sections_.find(key) == sections_.end()) sections_.emplace(std::string(key), SettingsSection{});
    return true;
}

const SettingValue* MemorySettings::find(std::string_view key, std::string_view name) const {
    const auto section = sections_.find(key);
    if (section == sections_.end()) return nullptr;
    const auto value = section->second.find(name);
    return value == section->second.end() ? nullptr : &value->second;
}

bool MemorySettings::readNumber(std::string_view key, std::string_view name, uint32_t& value) const {
    const SettingValue* v = find(key, name);
    if (!v || v->type != SettingValue::Type::Number) return false;
    value = v->number;
    return true;
}

bool MemorySettings::readBinary(std::string_view key, std::string_view name, void* target, size_t size) const {
    const SettingValue* v = find(key, name);
    // The size must match exactly, so a caller's structure is never partly filled.
    if (!v || v->type != SettingValue::Type::Binary || v->bytes.size() != size) return false;
    if (size > 0) std::memcpy(target, v->bytes.data(), size);
    return true;
}

bool MemorySettings::readText(std::string_view key, std::string_view name, std::string& value,
                              size_t limit) const {
    const SettingValue* v = find(key, name);
    if (!v || v->type != SettingValue::Type::Text) return false;
    // Ends at the first NUL or at limit, whichever comes first. Without a NUL, find gives npos and
    // limit decides: "abcdef" with limit 3 gives "abc".
    value = v->text.substr(0, std::min(limit, v->text.find('\0')));
    return true;
}

bool MemorySettings::write(std::string_view key, std::string_view name, SettingValue value) {
    if (!createKey(key) || name.empty()) return false;
    // createKey has just succeeded, so find can't miss. An existing value is replaced whole, type
    // included, while its name keeps the spelling of the first write.
    sections_.find(key)->second.insert_or_assign(std::string(name), std::move(value));
    return true;
}

bool MemorySettings::writeNumber(std::string_view key, std::string_view name, uint32_t number) {
    // No type is set because a new SettingValue is already a Number.
    SettingValue v;
    v.number = number;
    return write(key, name, std::move(v));
}

bool MemorySettings::writeBinary(std::string_view key, std::string_view name, const void* bytes, size_t size) {
    SettingValue v;
    v.type = SettingValue::Type::Binary;
    const auto* b = static_cast<const uint8_t*>(bytes);
    v.bytes.assign(b, b + size);
    return write(key, name, std::move(v));
}

bool MemorySettings::writeText(std::string_view key, std::string_view name, std::string_view text) {
    SettingValue v;
    v.type = SettingValue::Type::Text;
    // Cut at the first NUL, so the stored text is the same text that readText can return.
    v.text = std::string(text.substr(0, text.find('\0')));
    return write(key, name, std::move(v));
}

bool MemorySettings::deleteValue(std::string_view key, std::string_view name) {
    if (failKeys) return false;
    const auto section = sections_.find(key);
    // A missing section or value counts as success, since the value is absent either way.
    if (section == sections_.end()) return true;
    const auto value = section->second.find(name);
    if (value != section->second.end()) section->second.erase(value);
    return true;
}

} // namespace vantor
