#pragma once
#include <string>

#include "files/song_file_fixture.h"
#include "plugin_libraries.h"
#include "plugins/library/dynamic_library.h"
#include "plugins/native/plugin_host.h"
#include "plugins/native/plugin_machine.h"
#include "probe_log.h"

namespace vantor::test {

// A song whose factory builds native plug-ins through a host whose path map knows the test
// libraries and the example machines.
struct PluginFixture : FileFixture {
    PluginFixture() : host(settings, messages) {
        factory = studioMachineFactory(host);
        host.attachSong(song.get());
        for (const char* name : {"probe_generator.so", "probe_effect.so", "nothing.so", "not_a_plugin.so"})
            host.pathMap().add(testPlugin(name), PluginKind::Native);
        for (const char* name : {"ember_synth.so", "hall_reverb.so", "ensemble_chorus.so"})
            host.pathMap().add(examplePlugin(name), PluginKind::Native);
    }
    // Places a plug-in machine of the library at `path`; -1 when it does not load.
    int32_t addPlugin(const std::string& path, int32_t x = 0, int32_t y = 0) {
        if (!song->createMachine(MACHINE_PLUGIN, x, y, path.c_str())) return -1;
        return song->selectedMachine;
    }
    PluginMachine& plugin(int32_t slot) { return static_cast<PluginMachine&>(*song->machines[slot]); }

    PluginHost host;
};

// Keeps a probe library loaded and gives its call record, cleared.
struct Probe {
    explicit Probe(const std::string& name) {
        library.open(testPlugin(name));
        auto logOf = library.function<ProbeLog* (*)()>("ProbeLogOf");
        log = logOf ? logOf() : &none;
        *log = ProbeLog{};
    }
    DynamicLibrary library;
    ProbeLog none;
    ProbeLog* log;
};

} // namespace vantor::test
