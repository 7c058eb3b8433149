#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// The per-user settings: typed values (32-bit number, binary bytes, text) under key paths such as
// "Software\Zarvo\Vantor\CurrentVersion". Key paths and value names compare without regard to case.
// A value read with the wrong type counts as missing. Writes change the store in memory; `commit`
// makes them durable and returns false when that failed. User-interface thread only.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // True when the key or any key below it exists.
    virtual bool keyExists(std::string_view key) const = 0;
    // Creates the key (and so its parents) when missing; false when it cannot be created.
    virtual bool createKey(std::string_view key) = 0;

    virtual bool readNumber(std::string_view key, std::string_view name, uint32_t& value) const = 0;
    // Reads a binary value of exactly `size` bytes.
    virtual bool readBinary(std::string_view key, std::string_view name, void* target, size_t size) const = 0;
    // Reads a text value, cut to `limit` characters.
    virtual bool readText(std::string_view key, std::string_view name, std::string& value,
                          size_t limit) const = 0;

    // Each write creates the key when missing.
    virtual bool writeNumber(std::string_view key, std::string_view name, uint32_t value) = 0;
    virtual bool writeBinary(std::string_view key, std::string_view name, const void* bytes, size_t size) = 0;
    virtual bool writeText(std::string_view key, std::string_view name, std::string_view text) = 0;
    virtual bool deleteValue(std::string_view key, std::string_view name) = 0;

    virtual bool commit() = 0;

    // Conveniences over the typed reads.
    bool readInt(std::string_view key, std::string_view name, int32_t& value) const {
        uint32_t v = 0;
        if (!readNumber(key, name, v)) return false;
        value = static_cast<int32_t>(v);
        return true;
    }
    bool writeInt(std::string_view key, std::string_view name, int32_t value) {
        return writeNumber(key, name, static_cast<uint32_t>(value));
    }
    bool readByteFlag(std::string_view key, std::string_view name, bool& value) const {
        uint8_t b = 0;
        if (!readBinary(key, name, &b, 1)) return false;
        value = b != 0;
        return true;
    }
    bool writeByteFlag(std::string_view key, std::string_view name, bool value) {
        const uint8_t b = value ? 1 : 0;
        return writeBinary(key, name, &b, 1);
    }
};

// The studio's key and the subkeys of the audio drivers.
inline constexpr std::string_view SETTINGS_ROOT_KEY = "Software\\Zarvo\\Vantor";
inline constexpr std::string_view SETTINGS_KEY = "Software\\Zarvo\\Vantor\\CurrentVersion";
inline std::string settingsSubkey(std::string_view name) {
    std::string key(SETTINGS_KEY);
    key += '\\';
    key += name;
    return key;
}

} // namespace vantor
