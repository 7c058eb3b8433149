#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/system/settings_store.h"

namespace vantor {

// One stored value.
struct SettingValue {
    enum class Type { Number, Binary, Text };
    Type type = Type::Number;
    uint32_t number = 0;
    std::vector<uint8_t> bytes;
    std::string text;
    bool operator==(const SettingValue&) const = default;
};

// Orders key paths and value names without regard to ASCII case.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

using SettingsSection = std::map<std::string, SettingValue, CaseInsensitiveLess>;
using SettingsSections = std::map<std::string, SettingsSection, CaseInsensitiveLess>;

// The settings held in memory: what tests use, and the image the settings file loads and saves.
// `failCommits` and `failKeys` let tests exercise the failure paths.
class MemorySettings : public SettingsStore {
public:
    bool keyExists(std::string_view key) const override;
    bool createKey(std::string_view key) override;
    bool readNumber(std::string_view key, std::string_view name, uint32_t& value) const override;
    bool readBinary(std::string_view key, std::string_view name, void* target, size_t size) const override;
    bool readText(std::string_view key, std::string_view name, std::string& value, size_t limit) const override;
    bool writeNumber(std::string_view key, std::string_view name, uint32_t value) override;
    bool writeBinary(std::string_view key, std::string_view name, const void* bytes, size_t size) override;
    bool writeText(std::string_view key, std::string_view name, std::string_view text) override;
    bool deleteValue(std::string_view key, std::string_view name) override;
    bool commit() override { return !failCommits; }

    const SettingValue* find(std::string_view key, std::string_view name) const;
    void clear() { sections_.clear(); }
    const SettingsSections& sections() const { return sections_; }
    SettingsSections& sections() { return sections_; }

    bool failCommits = false;
    bool failKeys = false;  // createKey and every write fail

private:
    bool write(std::string_view key, std::string_view name, SettingValue value);
    SettingsSections sections_;
};

} // namespace vantor
