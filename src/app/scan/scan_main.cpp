// vantor-plugin-scan: loads one plug-in library and reports what it is, so that a library that
// crashes or hangs while loading costs the studio nothing. Run by the catalogue as
// `vantor-plugin-scan --native PATH`, `vantor-plugin-scan --vst PATH` or
// `vantor-plugin-scan --lv2 BUNDLE`; writes one scan report on standard output and exits 0.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "plugins/lv2/lv2_probe.h"
#include "plugins/catalogue/native_probe.h"
#include "plugins/catalogue/vst_probe.h"
#include "plugins/catalogue/scan_report.h"

namespace {

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool native = argc == 3 && std::strcmp(argv[1], "--native") == 0;
    const bool vst = argc == 3 && std::strcmp(argv[1], "--vst") == 0;
    const bool lv2 = argc == 3 && std::strcmp(argv[1], "--lv2") == 0;
    if (!native && !vst && !lv2) {
        std::fprintf(stderr, "usage: vantor-plugin-scan --native|--vst LIBRARY.so | --lv2 BUNDLE\n");
        return 2;
    }
    // The report goes to the original standard output; whatever the library prints goes nowhere.
    const int report = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (report < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) return 3;
    const vantor::ProbeResult result = native ? vantor::probeNativeLibrary(argv[2])
                                       : vst  ? vantor::probeVstLibrary(argv[2])
                                              : vantor::probeLv2Bundle(argv[2]);
    // Once reported, nothing the library left behind (exit handlers) may change the outcome.
    _exit(writeAll(report, vantor::encodeScanReport(result)) ? 0 : 3);
}
