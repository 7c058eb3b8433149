#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor::cli {

// Builds one compact JSON text. Keys and values are added in order; commas are placed automatically.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(int64_t v);
    JsonWriter& value(bool v);
    // The shortest text that reads back as the same value; null when not finite.
    JsonWriter& value(double v);
    JsonWriter& value(float v);
    JsonWriter& null();
    // Text of the song: valid UTF-8 passes through, any other byte is taken as Latin-1.
    JsonWriter& value(std::string_view text);

    template <typename T>
    JsonWriter& field(std::string_view name, T v) {
        key(name);
        return value(v);
    }
    const std::string& text() const { return out_; }

private:
    void separate();
    // The shortest text that reads back as the same value (float or double); null when not finite.
    template <typename Float> void appendShortest(Float v);
    std::string out_;
    bool first_ = true;  // no value yet at the current level
};

} // namespace vantor::cli
