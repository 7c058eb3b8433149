// The scan cache file and the scanning helper's report on arbitrary bytes: neither reader goes out
// of bounds, and a cache it keeps writes back the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/catalogue/scan_cache.h"
#include "plugins/catalogue/scan_report.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    ProbeResult report;
    if (decodeScanReport(bytes, report) && encodeScanReport(report) != bytes) std::abort();

    ScanCache cache;
    cache.parse(bytes);
    if (cache.size() == 0) return 0;
    const std::vector<uint8_t> written = cache.bytes();
    ScanCache again;
    again.parse(written);
    if (again.size() != cache.size() || again.bytes() != written) std::abort();
    return 0;
}
