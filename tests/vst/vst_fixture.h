#pragma once
#include <string>

#include "files/song_file_fixture.h"
#include "plugins/library/dynamic_library.h"
#include "plugins/native/plugin_host.h"
#include "plugins/vst/vst_effect.h"
#include "plugins/vst/vst_instrument.h"
#include "test_vst_log.h"

namespace vantor::test {

inline std::string testVst(const std::string& name) { return std::string(VANTOR_TEST_VST_DIR) + "/" + name; }

// A song whose factory builds VST machines through a host whose path map knows the test plug-ins.
struct VstFixture : FileFixture {
    VstFixture() : host(settings, messages) {
        factory = studioMachineFactory(host);
        host.attachSong(song.get());
        for (const char* name : {"vst_tone.so", "vst_gain.so", "mono_fx_without_name.so", "vst_chunks.so",
                                 "vst_silent.so", "vst_null_entry.so"})
            host.pathMap().add(testVst(name), PluginKind::Vst);
    }
    // Places a VST machine of the library; -1 when it does not load.
    int32_t addVst(int32_t type, const std::string& name, int32_t x = 0, int32_t y = 0) {
        if (!song->createMachine(type, x, y, testVst(name).c_str())) return -1;
        return song->selectedMachine;
    }
    VstMachine& vst(int32_t slot) { return dynamic_cast<VstMachine&>(*song->machines[slot]); }

    PluginHost host;
};

// The call record of a test plug-in library, cleared. The library stays mapped for the process, so
// every load of it shares the record.
struct VstLog {
    explicit VstLog(const std::string& name) {
        library.open(testVst(name), true);
        auto logOf = library.function<TestVstLogProc>("testVstLog");
        log = logOf ? logOf() : &none;
        *log = TestVstLog{};
    }
    TestVstLog* operator->() { return log; }
    std::vector<int32_t> opcodes() const { return {log->opcodes, log->opcodes + log->opcodeCount}; }
    std::vector<std::array<int, 3>> events() const {
        std::vector<std::array<int, 3>> out;
        for (int i = 0; i < log->eventCount; ++i) out.push_back({log->events[i][0], log->events[i][1], log->events[i][2]});
        return out;
    }
    void clearCalls() {
        log->opcodeCount = 0;
        log->eventCount = 0;
        log->eventListCount = 0;
    }

    DynamicLibrary library;
    TestVstLog none{};
    TestVstLog* log;
};

} // namespace vantor::test
