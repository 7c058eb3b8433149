/*
 * Turns the "key: value" text of Linux's /proc files into memory figures and a clock speed. The
 * read functions fetch the text and hand it to the parse functions, which touch no files and so
 * can run on any text. forEachField splits the lines for both parsers and passes views into that
 * text, valid only while it lives. A file that does not open gives an empty string, which parses
 * to zeros.
 */
#include "editor/song/system_status.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace vantor {

namespace {

constexpr size_t MAX_PROC_TEXT = 1 << 20;

std::string readProcText(const char* path) {
    std::ifstream file(path);
    std::string text;
    char buffer[4096];
    // Files under /proc report no useful size, so the text is read in blocks until the end or the
    // limit.
    while (file && text.size() < MAX_PROC_TEXT) {
        file.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<size_t>(file.gcount()));
    }
    return text;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Calls `take(key, value)` for each "key: value" line.
template <typename Take>
void forEachField(std::string_view text, Take take) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; then the rest is removed and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) take(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
}

// Takes "2048 kB" or a bare "2048"; on false, kb is left untouched.
bool readKilobytes(std::string_view value, int64_t& kb) {
    int64_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || n < 0) return false;
    const std::string_view unit = trim(std::string_view(end, static_cast<size_t>(value.data() + value.size() - end)));
    if (!unit.empty() && unit != "kB") return false;
    kb = n;
    return true;
}

} // namespace

MemoryStatus parseMemInfo(std::string_view text) {
    MemoryStatus s;
    int64_t committed = 0;
    bool haveAvailable = false;
    int64_t free = 0;
    forEachField(text, [&](std::string_view key, std::string_view value) {
        int64_t kb = 0;
        if (!readKilobytes(value, kb)) return;
        if (key == "MemTotal") s.physicalTotal = kb;
        else if (key == "MemAvailable") {
            s.physicalAvailable = kb;
            haveAvailable = true;
        }
        else if (key == "MemFree") free = kb;
        else if (key == "SwapTotal") s.swapTotal = kb;
        else if (key == "SwapFree") s.swapAvailable = kb;
        else if (key == "CommitLimit") s.commitTotal = kb;
        else if (key == "Committed_AS") committed = kb;
    });
    if (!haveAvailable) s.physicalAvailable = free;  // kernels before 3.14
    // An available figure above the total would make memoryLoad negative.
    s.physicalAvailable = std::min(s.physicalAvailable, s.physicalTotal);
    s.swapAvailable = std::min(s.swapAvailable, s.swapTotal);
    // Committed_AS can exceed the limit when the kernel overcommits, so the difference stops at 0.
    s.commitAvailable = std::max<int64_t>(0, s.commitTotal - committed);
    // Avoids a division by zero; a total of 8000 with 6000 available gives 25.
    if (s.physicalTotal > 0)
        s.memoryLoad = static_cast<int32_t>((s.physicalTotal - s.physicalAvailable) * 100 / s.physicalTotal);
    return s;
}

int32_t parseCpuMhz(std::string_view text) {
    int32_t mhz = 0;
    bool found = false;
    forEachField(text, [&](std::string_view key, std::string_view value) {
        if (found || key != "cpu MHz") return;
        double v = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
        (void)end;
        // !(v > 0) also turns away NaN, and the upper bound keeps the cast in range. The line is
        // passed over, so a later one may still count.
        if (error != std::errc() || !(v > 0) || v > 1e6) return;
        mhz = static_cast<int32_t>(v + 0.5);
        found = true;
    });
    return mhz;
}

MemoryStatus readMemoryStatus() { return parseMemInfo(readProcText("/proc/meminfo")); }

int32_t readCpuMhz() {
    if (const int32_t mhz = parseCpuMhz(readProcText("/proc/cpuinfo"))) return mhz;
    // Processors that do not report a clock there may still have a frequency driver.
    const std::string khz = readProcText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    int64_t value = 0;
    std::from_chars(khz.data(), khz.data() + khz.size(), value);
    // Kilohertz to megahertz, rounded down: 3600000 gives 3600. Text that does not parse leaves
    // value at 0.
    return value > 0 && value < 1'000'000'000 ? static_cast<int32_t>(value / 1000) : 0;
}

} // namespace vantor
