#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/library/library_prober.h"

namespace vantor {

// What the scanning helper writes on its report pipe for one library, and the parent reads back:
//   "VSR1", status byte (0 found, 1 not a plug-in), then length-prefixed (uint16) texts:
//   found: mode (int32), name, type name, description, version; not a plug-in: the reason;
//   status 2, a bundle (LV2): a uint16 count of parts, each a status (0 or 1) and its fields as
//   above followed by the plug-in's URI.
// The parent treats the bytes as outside input: a report that does not parse is a failed scan.
constexpr size_t MAX_SCAN_REPORT = 512 * 1024;

std::vector<uint8_t> encodeScanReport(const ProbeResult& result);
// False when the bytes are not one whole report; `out` is Found or NotPlugin when true.
bool decodeScanReport(const std::vector<uint8_t>& bytes, ProbeResult& out);

} // namespace vantor
