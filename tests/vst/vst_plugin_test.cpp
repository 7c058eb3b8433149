// Loading VST 2 libraries, the host's answers and the plug-in's texts.
#include <gtest/gtest.h>

#include "plugins/vst/vst_host.h"
#include "plugins/vst/vst_plugin.h"
#include "vst_fixture.h"

namespace vantor {
namespace {

using test::testVst;
using test::VstFixture;
using test::VstLog;

// The results separate three stages: the file cannot be loaded as a library, it loads but has no
// entry, or the entry gives no usable effect. A null effect and one with a bad magic share a
// result.
TEST(VstPluginLoad, ResultsSayWhyALibraryIsNotAPlugin) {
    VstFixture f;
    const struct {
        std::string path;
        int result;
    } cases[] = {
        {testVst("no_such_library.so"), VstPlugin::LIBRARY_NOT_LOADABLE},
        {std::string(VANTOR_TEST_PLUGIN_DIR) + "/garbage.so", VstPlugin::LIBRARY_NOT_LOADABLE},
        {testVst("vst_no_entry.so"), VstPlugin::NO_ENTRY},
        {testVst("vst_null_entry.so"), VstPlugin::NO_EFFECT},
        {testVst("vst_bad_magic.so"), VstPlugin::NO_EFFECT},
        {testVst("vst_gain.so"), VstPlugin::LOADED},  // exports "main"
        {testVst("vst_tone.so"), VstPlugin::LOADED},  // exports only "VSTPluginMain"
    };
    for (const auto& c : cases) {
        VstPlugin plugin(f.host.vst());
        EXPECT_EQ(plugin.load(c.path), c.result) << c.path;
        EXPECT_EQ(plugin.isLoaded(), c.result == VstPlugin::LOADED) << c.path;
    }
}

TEST(VstPluginLoad, OpensThePluginAndReadsItsNames) {
    VstFixture f;
    // Set before load, which passes the rate on to the plug-in; the log below has to show 48000.
    f.settings.samplesPerSec = 48000;
    // Made before the load because its constructor clears the record, which would otherwise lose
    // the calls of opening.
    VstLog log("vst_tone.so");
    VstPlugin plugin(f.host.vst());
    ASSERT_EQ(plugin.load(testVst("vst_tone.so")), VstPlugin::LOADED);
    // The rate and the block size are set while the plug-in is off; then it is switched on.
    EXPECT_EQ(log.opcodes(), (std::vector<int32_t>{0, 2, 10, 11, 12, 48, 47}));
    EXPECT_EQ(log->configuredWhileOn, 0);
    EXPECT_EQ(log->sampleRate, 48000.0f);
    EXPECT_EQ(log->blockSize, 256);
    EXPECT_EQ(plugin.productName(), "Test Tone Instrument");
    // The machine name is the product name cut to 15 characters.
    EXPECT_EQ(plugin.machineName(), "Test Tone Instr");
    EXPECT_EQ(plugin.vendorName(), "Vantor Tests");
    EXPECT_EQ(plugin.version(), 1234);
    EXPECT_TRUE(plugin.isSynth());
    EXPECT_EQ(plugin.libraryPath(), testVst("vst_tone.so"));
    // Requests during the entry, before the host knows the effect, are answered.
    EXPECT_EQ(log->entryVersionAnswer, 7);
    EXPECT_NE(log->entryTimeAnswer, 0);

    log.clearCalls();
    plugin.unload();
    // Unloading switches the plug-in off before closing it.
    EXPECT_EQ(log.opcodes(), (std::vector<int32_t>{12, 1}));
    EXPECT_EQ(log->instances, 0);
    EXPECT_FALSE(plugin.isLoaded());
}

// The file name without its extension stands in for the product name, and the machine name is then
// cut to 15 characters from that.
TEST(VstPluginLoad, APluginWithoutAProductNameIsNamedAfterItsFile) {
    VstFixture f;
    VstPlugin plugin(f.host.vst());
    ASSERT_EQ(plugin.load(testVst("mono_fx_without_name.so")), VstPlugin::LOADED);
    EXPECT_EQ(plugin.productName(), "mono_fx_without_name");
    EXPECT_EQ(plugin.machineName(), "mono_fx_without");
    EXPECT_FALSE(plugin.isSynth());
}

// The open effect changes hands without being closed or opened again: the single opcode recorded
// is the 12 that switches it on.
TEST(VstPluginLoad, AttachMovesThePluginAndSwitchesItOnAgain) {
    VstFixture f;
    VstLog log("vst_gain.so");
    VstPlugin holder(f.host.vst());
    ASSERT_EQ(holder.load(testVst("vst_gain.so")), VstPlugin::LOADED);
    vst::Effect* effect = holder.effect();
    log.clearCalls();
    VstPlugin owner(f.host.vst());
    owner.attach(holder);
    EXPECT_FALSE(holder.isLoaded());
    EXPECT_EQ(owner.effect(), effect);
    // The effect's back pointer has to follow the move, or it would still name the holder, which
    // no longer has the plug-in.
    EXPECT_EQ(effect->user, &owner);
    EXPECT_EQ(owner.productName(), "Test Effect");
    EXPECT_EQ(log.opcodes(), std::vector<int32_t>{12});
    holder.unload();  // holds nothing: the plug-in stays open
    EXPECT_EQ(log->instances, 1);
}

TEST(VstPluginTexts, LongAnswersAreCutToTheHostsFieldsAndFailuresSayWhy) {
    VstFixture f;
    VstPlugin plugin(f.host.vst());
    std::string text;
    // Before a load the call fails but still fills the text, with the reason.
    EXPECT_FALSE(plugin.parameterText(0, text));
    EXPECT_EQ(text, "Not loaded");
    EXPECT_FALSE(plugin.setParameter(0, 0.5f));
    ASSERT_EQ(plugin.load(testVst("vst_gain.so")), VstPlugin::LOADED);
    // The plug-in has parameters 0 to 3, so 4 is the first index past the end.
    EXPECT_FALSE(plugin.parameterText(4, text));
    EXPECT_EQ(text, "NumParams Exeeded");
    EXPECT_FALSE(plugin.setParameter(4, 0.5f));
    EXPECT_FALSE(plugin.setParameter(-1, 0.5f));

    ASSERT_TRUE(plugin.setParameter(0, 0.75f));
    EXPECT_EQ(plugin.getParameter(0), 0.75f);
    ASSERT_TRUE(plugin.parameterText(0, text));
    // The value's text and its unit label are joined with nothing between them.
    EXPECT_EQ(text, "0.750000 unitsdB");
    ASSERT_TRUE(plugin.parameterText(1, text));
    EXPECT_EQ(text, "0.250000 unitsa label far longer than eight c");  // each part at most 31 characters
    EXPECT_EQ(plugin.parameterName(1), "A parameter with a long name");
    EXPECT_TRUE(plugin.isAutomatable(0));
    EXPECT_FALSE(plugin.isAutomatable(1));

    EXPECT_EQ(plugin.programCount(), 3);
    EXPECT_EQ(plugin.programName(0), "First");
    // Cut at 31 characters, which here leaves a trailing space; the parameter name above has 28
    // and stays whole.
    EXPECT_EQ(plugin.programName(1), "Second program of three with a ");
    EXPECT_EQ(plugin.programName(7), "<unnamed>");
    plugin.setProgram(2);
    EXPECT_EQ(plugin.currentProgram(), 2);
}

TEST(VstHostCallback, AnswersTheRequestsOfThePublishedInterface) {
    VstFixture f;
    f.settings.samplesPerSec = 44100;
    f.song->playback.playingBpm = 140;
    VstPlugin plugin(f.host.vst());
    ASSERT_EQ(plugin.load(testVst("vst_gain.so")), VstPlugin::LOADED);
    vst::Effect* e = plugin.effect();
    // The index comes last here because few requests use it, whereas the callback takes it before
    // the value.
    const auto ask = [&](int32_t op, intptr_t value = 0, void* ptr = nullptr, int32_t index = 0) {
        return VstHost::callback(e, op, index, value, ptr, 0.0f);
    };
    EXPECT_EQ(ask(vst::HOST_VERSION), 7);
    EXPECT_EQ(ask(vst::HOST_CURRENT_ID), 0x5A525648);
    // The tempo is answered in ten-thousandths of a beat per minute: 140 × 10000.
    EXPECT_EQ(ask(vst::HOST_TEMPO_AT), 1400000);
    EXPECT_EQ(ask(vst::HOST_GET_SAMPLE_RATE), 44100);
    EXPECT_EQ(ask(vst::HOST_GET_VENDOR_VERSION), 5000);
    EXPECT_EQ(ask(vst::HOST_GET_LANGUAGE), 1);
    EXPECT_EQ(ask(vst::HOST_NEED_IDLE), 1);
    for (int32_t op : {int32_t(vst::HOST_IO_CHANGED), int32_t(vst::HOST_GET_CURRENT_PROCESS_LEVEL), int32_t(vst::HOST_AUTOMATE), 99})
        EXPECT_EQ(ask(op), 0) << op;
    char text[64];
    ask(vst::HOST_GET_VENDOR_STRING, 0, text);
    EXPECT_STREQ(text, "Steinberg");
    ask(vst::HOST_GET_PRODUCT_STRING, 0, text);
    EXPECT_STREQ(text, "Cubase VST");

    // The request's value is a mask of the fields wanted. With none asked for, the tempo stays 0
    // and no flag claims it; asked again with TIME_TEMPO_VALID, the answer holds 140 and sets that
    // flag.
    const auto* time = reinterpret_cast<const vst::TimeInfo*>(ask(vst::HOST_GET_TIME));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->sampleRate, 44100.0);
    EXPECT_EQ(time->tempo, 0.0);
    EXPECT_EQ(time->flags, 0);
    time = reinterpret_cast<const vst::TimeInfo*>(ask(vst::HOST_GET_TIME, vst::TIME_TEMPO_VALID));
    EXPECT_EQ(time->tempo, 140.0);
    EXPECT_EQ(time->flags, vst::TIME_TEMPO_VALID);

    // The window size request reaches the editor's window, when there is one.
    struct Sink : VstEditorSink {
        bool resizeEditor(int32_t w, int32_t h) override {
            width = w;
            height = h;
            return true;
        }
        int32_t width = 0, height = 0;
    } sink;
    // The index carries the width and the value the height. With no sink set the answer is 0,
    // meaning that nothing was resized.
    EXPECT_EQ(ask(vst::HOST_SIZE_WINDOW, 300, nullptr, 400), 0);
    plugin.setEditorSink(&sink);
    EXPECT_EQ(ask(vst::HOST_SIZE_WINDOW, 300, nullptr, 400), 1);
    EXPECT_EQ(sink.width, 400);
    EXPECT_EQ(sink.height, 300);
    // Without an effect nothing is called.
    EXPECT_EQ(VstHost::callback(nullptr, vst::HOST_IDLE, 0, 0, nullptr, 0.0f), 0);
    // The time request too gives 0 without an effect, where above it gave a pointer.
    EXPECT_EQ(VstHost::callback(nullptr, vst::HOST_GET_TIME, 0, 0, nullptr, 0.0f), 0);
}

} // namespace
} // namespace vantor
