#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/pattern/pattern_editor.h"
#include "engine/song/song.h"
#include "support/test_song.h"

namespace vantor::test {

// Records what the pattern editor asks of its window.
struct RecordingListener final : PatternEditorListener {
    void redraw(RedrawKind kind) override { redraws.push_back(kind); }
    void openParameterWindow(int32_t slot) override { parameterWindows.push_back(slot); }
    void machineSelectionChanged() override { ++machineSelections; }
    void instrumentSelectionChanged() override { ++instrumentSelections; }
    void sequencerChanged() override { ++sequencerRefreshes; }
    void showPatternProperties() override { ++propertiesDialogs; }
    void showContextMenu(int32_t x, int32_t y) override { menus.push_back({x, y}); }
    void editModeChanged() override { ++editModeChanges; }
    std::vector<RedrawKind> redraws;
    std::vector<int32_t> parameterWindows;
    int machineSelections = 0, instrumentSelections = 0, sequencerRefreshes = 0, propertiesDialogs = 0;
    int editModeChanges = 0;
    std::vector<std::pair<int32_t, int32_t>> menus;
};

// A song with a Master, a player, a configuration and a pattern editor showing the pattern editor
// in a 1920 x 1080 client area (16 tracks, 64 lines, wrap around on).
struct PatternEditorFixture {
    PatternEditorFixture() {
        editor.setListener(&listener);
        editor.cursor().setClientSize(1920, 1080);
        editor.showPatternEditor();
        listener.redraws.clear();
    }
    PatternEntry& at(int32_t line, int32_t track) { return song.cell(editor.currentPattern(), line, track); }
    void key(int32_t vk, bool shift = false, bool ctrl = false) { editor.keyDown(vk, shift, ctrl); }
    void ctrlKey(int32_t vk, bool shift = false) { editor.keyDown(vk, shift, true); }
    void place(int32_t line, int32_t track, int32_t column = 0) {
        editor.cursor().setLine(line);
        song.cursorTrack = track;
        editor.cursor().setColumn(column);
    }
    // A generator in generator bus `bus`; returns it.
    TestGenerator& generatorOnBus(int32_t bus) {
        const int32_t slot = fixture.addGenerator();
        song.generatorBus[bus] = static_cast<uint8_t>(slot);
        return fixture.at<TestGenerator>(slot);
    }

    // Members are built in this order: the references need the fixture, and the editor needs
    // everything above it.
    SongFixture fixture;
    Song& song = *fixture.song;
    Player& player = *fixture.player;
    MemorySettings store;
    RecordedMessages configMessages;
    Configuration configuration{fixture.settings, store, configMessages};
    PatternEditor editor{song, player, configuration};
    RecordingListener listener;
};

// A block selection's start line, start track, end line and end track.
inline std::array<int32_t, 4> corners(const BlockSelection& s) {
    return {s.startLine(), s.startTrack(), s.endLine(), s.endTrack()};
}

inline PatternEntry note(uint8_t n, uint8_t instrument = 1, uint8_t machine = 2, uint8_t command = 0,
                         uint8_t parameter = 0) {
    return {n, instrument, machine, command, parameter};
}

} // namespace vantor::test
