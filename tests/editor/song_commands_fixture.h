#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/alsa_setup.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/audio/driver_message_filter.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/main_window/audio_switch.h"
#include "editor/song/song_commands.h"
#include "editor/undo/undo_history.h"
#include "editor/undo/undo_step.h"
#include "support/test_song.h"

namespace vantor::test {

// The window and the dialogs of the song commands, recording what they are asked and answering
// file dialogs from a queue.
struct RecordingWindow final : SongWindow, SongDialogs {
    std::vector<std::string> calls;
    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<FileChoice>> answers;
    std::string title;

    void closeParameterWindows() override { calls.push_back("closeParameterWindows"); }
    void songReplaced() override { calls.push_back("songReplaced"); }
    void redrawFull() override { calls.push_back("redrawFull"); }
    void setTitle(const std::string& t) override { title = t; }
    void showStatus(const std::string& text) override { status.push_back(text); }
    std::vector<std::string> status;
    void reloadSkins() override { calls.push_back("reloadSkins"); }

    std::optional<FileChoice> chooseFile(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void songProperties() override {
        calls.push_back("songProperties");
        if (editProperties) editProperties();
    }
    std::function<void()> editProperties;  // what the user does in the song properties dialog
    void about(bool& showAtStartUp) override {
        calls.push_back("about");
        if (aboutTick) showAtStartUp = *aboutTick;
    }
    std::optional<bool> aboutTick;  // what the user leaves in "Show at start-up"
    void greetings() override { calls.push_back("greetings"); }
    void showCpuMonitor() override { calls.push_back("showCpuMonitor"); }
    // The settings dialog, when a test gives one; true on OK.
    std::function<bool()> settingsSheet;
    bool hasSettingsDialog() const override { return static_cast<bool>(settingsSheet); }
    bool settings() override { return settingsSheet(); }
};

// Answers Yes/No questions with `answer`, "Save changes" with `saveAnswer`, and records everything.
struct AnsweringMessages final : MessageSink {
    RecordedMessages record;
    MessageButton answer = MessageButton::Yes;
    MessageButton saveAnswer = MessageButton::Discard;
    MessageButton show(std::string_view text, std::string_view caption, MessageStyle style,
                       MessageIcon icon) override {
        record.show(text, caption, style, icon);
        if (style == MessageStyle::SaveDiscardCancel) return saveAnswer;
        return style == MessageStyle::YesNo ? answer : MessageButton::Ok;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : record.messages) t.push_back(m.caption + ": " + m.text);
        return t;
    }
};

// An edit recorded as the pattern editor records one: a note typed into a cell (a different one
// each time, or nothing changes).
inline void typeNote(UndoHistory& history, Song& song, uint8_t note) {
    UndoStep step(history, "Type");
    step.field(song.cell(0, 3, 1).note, UNDO_REFRESH_PATTERN);
    song.cell(0, 3, 1).note = note;
}

// A private ALSA configuration: "vantor_null" plays into nothing, "vantor_broken" names a card that
// does not exist (a machine without a sound card).
std::unique_ptr<AlsaSetup> privateAlsa();

// A song with its player, a Configuration over an in-memory store, the audio switch and the
// commands, every pause recorded instead of slept.
struct CommandsFixture {
    CommandsFixture();
    // Makes ALSA Output current with the given device and initialises it over the Player.
    void useAlsaOutput(const std::string& device);

    AnsweringMessages messages;
    DriverMessageFilter driverMessages{messages};
    MachineFactory factory;
    EngineSettings settings;
    std::unique_ptr<Song> song;
    std::unique_ptr<Player> player;
    MemorySettings store;
    std::unique_ptr<AlsaSetup> alsa = privateAlsa();
    std::unique_ptr<Configuration> configuration;
    std::unique_ptr<AudioSwitch> audio;
    std::unique_ptr<PatternEditor> editor;
    UndoHistory history;
    RecordingWindow window;
    std::unique_ptr<SongCommands> commands;
    std::vector<int32_t> pauses;
};

} // namespace vantor::test
