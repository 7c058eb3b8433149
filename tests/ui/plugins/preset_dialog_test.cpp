/*
 * Tests the preset dialog against a fake machine of three values, with the preset files in a
 * temporary directory. The tests click, type and choose in the dialog; the dialog works through
 * the model, which reads and writes the fake's values and reports errors to the recorded messages.
 * Saved presets outlast a dialog, so a test can open another one and find them again. The model
 * has to be opened before each dialog is built, which dialogWith() takes care of.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor/plugin_windows/preset_dialog_model.h"
#include "plugins/presets/preset_target.h"
#include "support/test_song.h"
#include "ui/plugins/preset_dialog.h"

namespace vantor {
namespace {

// A plug-in of three parameters whose values start at 1, 2, 3.
class FakeTarget final : public PresetTarget {
public:
    explicit FakeTarget(std::string path) : path_(std::move(path)) {}
    bool isVst() const override { return false; }
    const std::string& libraryPath() const override { return path_; }
    int32_t parameterCount() const override { return 3; }
    // The index is not checked, so values must keep three entries, also when a test replaces the
    // whole vector.
    int32_t presetValue(int32_t i) const override { return values[i]; }
    void applyPresetValue(int32_t i, int32_t v) override { values[i] = v; }
    std::string path_;
    std::vector<int32_t> values{1, 2, 3};
};

struct PresetDialogTest : testing::Test {
    test::TempDir dir;
    // The library's name decides the preset file: for synth.so it is synth.prs in the same
    // directory, which the last test writes itself. The members are declared in the order they
    // need each other: directory, target, messages, model.
    FakeTarget target{dir.file("synth.so")};
    test::RecordedMessages messages;
    PresetDialogModel model{target, messages};

    // A dialog over the model, opened anew; names typed and saved with `values` on the machine.
    std::unique_ptr<CPresetDialog> dialogWith(std::initializer_list<std::pair<const char*, std::vector<int32_t>>> saved) {
        // Each preset is saved the way a user does it, by setting the machine's values, typing a
        // name and pressing Save in a dialog of its own.
        for (const auto& [name, values] : saved) {
            target.values = values;
            model.open();
            CPresetDialog d(model, dir.path());
            type(d, name);
            d.saveButton().click();
        }
        // Puts back the starting values, so that a test can tell a preset that was sent from an
        // untouched machine.
        target.values = {1, 2, 3};
        model.open();
        return std::make_unique<CPresetDialog>(model, dir.path());
    }
    // Uses key presses because setText does not raise QLineEdit's signal for edited text. The line
    // is cleared first, as the keys would otherwise add to the name already there.
    static void type(CPresetDialog& d, const char* text) {
        d.nameEdit().clear();
        QTest::keyClicks(&d.nameEdit(), text);
    }
    static QStringList names(CPresetDialog& d) {
        QStringList out;
        for (int i = 0; i < d.names().count(); ++i) out << d.names().item(i)->text();
        return out;
    }
};

TEST_F(PresetDialogTest, ControlsAndTheirTexts) {
    auto d = dialogWith({});
    EXPECT_EQ(d->windowTitle(), "Machine Presets");
    EXPECT_EQ(d->nameEdit().maxLength(), 32);
    EXPECT_TRUE(d->useButton().isDefault());
    QStringList buttons;
    for (QPushButton* b : {&d->saveButton(), &d->deleteButton(), &d->importButton(), &d->exportButton(),
                           &d->useButton(), &d->closeButton()})
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{"&Save", "&Delete", "I&mport...", "&Export", "&Use", "&Close"}));
    EXPECT_EQ(d->previewBox().text(), "&Preview");
    EXPECT_FALSE(d->previewBox().isChecked());
    EXPECT_EQ(d->names().count(), 0);
}

TEST_F(PresetDialogTest, ThePluginsOwnPresetsFollowInItalicsAndOnlyUseAppliesThem) {
    int applied = 0;
    // Set before the dialog is opened, and kept by the model while dialogWith() opens it again for
    // each preset.
    model.setOwnPresets({{"Factory", [&] { ++applied; }}});
    auto d = dialogWith({{"Bass", {4, 5, 6}}});
    EXPECT_EQ(names(*d), (QStringList{"Bass", "Factory  (plug-in)"}));
    EXPECT_TRUE(d->names().item(1)->font().italic());
    d->names().setCurrentRow(1);
    // The list adds "  (plug-in)" to the name, but the edit line gets the name alone.
    EXPECT_EQ(d->nameEdit().text(), "Factory");
    for (QPushButton* b : {&d->saveButton(), &d->deleteButton(), &d->exportButton()}) EXPECT_FALSE(b->isEnabled());
    d->useButton().click();
    // One call in all: choosing the row did not apply the preset, only Use did. The plug-in's
    // function does the work, so no values are written to the target.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(target.values, (std::vector<int32_t>{1, 2, 3}));
    d->names().setCurrentRow(0);
    EXPECT_TRUE(d->deleteButton().isEnabled());
}

TEST_F(PresetDialogTest, TypedNamesAreNewPresetsAndASelectedNameIsOverwritten) {
    auto d = dialogWith({{"Lead", {7, 8, 9}}, {"Bass", {4, 5, 6}}});
    // Lead was saved first, yet Bass is listed first: the list is sorted by name.
    EXPECT_EQ(names(*d), (QStringList{"Bass", "Lead"}));
    // Choosing a name puts it in the edit line; saving then overwrites that preset with the machine's
    // values, not a new one.
    d->names().setCurrentRow(1);
    EXPECT_EQ(d->nameEdit().text(), "Lead");
    d->saveButton().click();
    EXPECT_EQ(names(*d), (QStringList{"Bass", "Lead"}));
    // Lead was saved as 7, 8, 9 and now holds the machine's 1, 2, 3. Had choosing the name sent it
    // to the machine, the old values would still be here.
    EXPECT_EQ(model.presets()[1].values, (std::vector<int32_t>{1, 2, 3}));
    // Typing clears the choice: the typed name is saved as a new preset.
    type(*d, "Lead 2");
    EXPECT_EQ(model.selected(), -1);
    EXPECT_TRUE(d->names().selectedItems().isEmpty());
    d->saveButton().click();
    EXPECT_EQ(names(*d), (QStringList{"Bass", "Lead", "Lead 2"}));

    d->names().setCurrentRow(0);
    d->deleteButton().click();
    EXPECT_EQ(names(*d), (QStringList{"Lead", "Lead 2"}));
    // Neither overwriting nor deleting puts up a message.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PresetDialogTest, PreviewUseAndCloseDecideWhatReachesTheMachine) {
    {
        auto d = dialogWith({{"Bass", {4, 5, 6}}});
        d->names().setCurrentRow(0);
        EXPECT_EQ(target.values, (std::vector<int32_t>{1, 2, 3}));  // no preview: nothing sent
        d->closeButton().click();
        EXPECT_EQ(target.values, (std::vector<int32_t>{1, 2, 3}));
    }
    {
        // Nothing is saved in this block: Bass is still there from the one before.
        auto d = dialogWith({});
        d->previewBox().setChecked(true);
        d->names().setCurrentRow(0);
        EXPECT_EQ(target.values, (std::vector<int32_t>{4, 5, 6}));
        // Wipes what the preview sent, so that the values can only return if closing sends them
        // again.
        target.values = {0, 0, 0};
        QTest::keyClick(d.get(), Qt::Key_Escape);  // Close sends the chosen preset once more
        EXPECT_EQ(target.values, (std::vector<int32_t>{4, 5, 6}));
    }
    {
        auto d = dialogWith({});
        // The model is the same as in the block before, so preview is switched off explicitly.
        d->previewBox().setChecked(false);
        d->show();
        // The click position comes from the item's place on screen, so the window has to be shown
        // and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        target.values = {0, 0, 0};
        const QPoint at = d->names().visualItemRect(d->names().item(0)).center();
        QTest::mouseClick(d->names().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(d->names().viewport(), Qt::LeftButton, {}, at);
        // With preview off the single click only chooses the row; the double click acts like Use,
        // sending the values and accepting the dialog.
        EXPECT_EQ(target.values, (std::vector<int32_t>{4, 5, 6}));
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
}

TEST_F(PresetDialogTest, ExportAndImportGoThroughTheFileChoice) {
    auto d = dialogWith({{"Bass", {4, 5, 6}}});
    int asked = 0;
    // Stands in for the file dialog and counts its calls; an empty result means that the user
    // cancelled.
    d->chooseFile = [&](bool save) -> std::optional<std::string> {
        ++asked;
        return save ? dir.file("shared") : dir.file("shared.prs");
    };
    // Nothing is chosen yet, so the message must come before any file is asked for, and asked
    // stays 0.
    d->exportButton().click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "You have to select a preset first.");
    EXPECT_EQ(messages.messages[0].caption, "File Save Error");
    EXPECT_EQ(asked, 0);

    d->names().setCurrentRow(0);
    d->exportButton().click();
    EXPECT_EQ(asked, 1);
    // The name chosen for saving was "shared", so the export adds the .prs ending itself.
    EXPECT_FALSE(test::readFile(dir.file("shared.prs")).empty());
    // Importing the exported preset lists it twice.
    d->importButton().click();
    EXPECT_EQ(names(*d), (QStringList{"Bass", "Bass"}));
    d->chooseFile = [](bool) { return std::nullopt; };  // a cancelled file dialog changes nothing
    d->importButton().click();
    EXPECT_EQ(names(*d), (QStringList{"Bass", "Bass"}));
    // Still only the message from the first export: the later export, the import and the cancelled
    // choice report nothing.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(PresetDialogTest, AFileForAnotherParameterCountShowsItsMessage) {
    // Two presets of one parameter each.
    std::vector<uint8_t> bytes = {2, 0, 0, 0, 1, 0, 0, 0};
    // After the 8 bytes with the two counts come two records of 36 bytes, at 8 and 44, each
    // beginning with a one-letter name ended by zeros.
    bytes.resize(8 + 2 * 36, 0);
    bytes[8] = 'A';
    bytes[8 + 36] = 'B';
    FILE* f = std::fopen(dir.file("synth.prs").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The file has to be in place before this opens the model. It says one parameter where the
    // target has three, so it is refused as a whole: one message and an empty list.
    auto d = dialogWith({});
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Preset File Error");
    EXPECT_EQ(d->names().count(), 0);
}

} // namespace
} // namespace vantor
