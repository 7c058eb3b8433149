#pragma once
#include <string>

#include "files/song_file_fixture.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/lv2/lv2_instrument.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor::test {

inline const std::string TONE = "urn:vantor:test:tone";
inline const std::string GAIN = "urn:vantor:test:gain";
inline const std::string STATEFUL = "urn:vantor:test:stateful";

// The world outlives the song whose machines use it.
struct Lv2WorldHolder {
    Lv2WorldHolder(const char* path, bool threadedWorker) : world(path) { world.threadedWorker = threadedWorker; }
    Lv2World world;
};

// A song whose factory builds LV2 machines from the test bundles of one search path.
struct Lv2Fixture : Lv2WorldHolder, FileFixture {
    explicit Lv2Fixture(const char* path = VANTOR_TEST_LV2_DIR, bool threadedWorker = false)
        : Lv2WorldHolder(path, threadedWorker) {
        addLv2Machines(factory, world);
    }
    // Places a machine of the plug-in; -1 when it does not load.
    int32_t add(int32_t type, const std::string& uri, int32_t x = 0, int32_t y = 0) {
        if (!song->createMachine(type, x, y, uri.c_str())) return -1;
        return song->editing.selectedMachine;
    }
    Lv2Machine& lv2(int32_t slot) { return dynamic_cast<Lv2Machine&>(*song->machines[slot]); }
    Lv2Plugin& plugin(int32_t slot) { return lv2(slot).plugin(); }
    // Sets a control by its symbol.
    void set(int32_t slot, const char* symbol, float value) {
        EXPECT_TRUE(plugin(slot).setControl(plugin(slot).controlIndex(symbol), value)) << symbol;
    }
    float value(int32_t slot, const char* symbol) {
        return plugin(slot).controlValue(plugin(slot).controlIndex(symbol));
    }
    // One chunk of the machine's own work, as the Master's pull runs it.
    void work(int32_t slot, int32_t count) {
        Machine& m = *song->machines[slot];
        m.PreWork(count);
        m.Work(count);
    }
};

} // namespace vantor::test
