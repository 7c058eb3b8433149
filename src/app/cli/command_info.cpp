/*
 * Loads a song and prints it as a single JSON object. runInfo sets up a Studio, opens the song in
 * it and hands the song to songInfoJson, which passes one JsonWriter through the helpers; the
 * order of those calls is the order of the keys. The text is built whole in memory and printed
 * only after the load succeeded. Each helper closes the arrays and objects it opens, so that the
 * next one continues in the same enclosing object.
 */
#include <algorithm>
#include <cstdio>

#include "app/cli/cli_command.h"
#include "machines/dummy.h"
#include "app/cli/json_writer.h"
#include "app/cli/stderr_messages.h"
#include "editor/machine_parameters/machine_parameters.h"
#include "editor/machines/wire_volume.h"
#include "app/core/long_lived_objects.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"

namespace vantor::cli {

namespace {

// Taking the array by reference with its full size makes the loop cover all MAX_BUSES entries.
// Unassigned ones are written with the value they hold, so the position in the JSON array is the
// bus number.
void writeBus(JsonWriter& json, const char* name, const uint8_t (&bus)[MAX_BUSES]) {
    json.key(name).beginArray();
    for (uint8_t slot : bus) json.value(int64_t(slot));
    json.endArray();
}

void writeInstruments(JsonWriter& json, const Song& song) {
    json.key("instruments").beginArray();
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) {
        const Instrument& ins = song.instruments[i];
        bool filled = false;
        for (const WaveLayer& w : ins.layers) filled = filled || w.filled();
        // An instrument is left out only when it has no filled layer and bears the name "empty"; a
        // renamed one without waves is listed. As entries are skipped, "index" and not the array
        // position tells which instrument it is.
        if (textOf(ins.name) == "empty" && !filled) continue;
        json.beginObject().field("index", int64_t(i)).field("name", textOf(ins.name));
        json.key("layers").beginArray();
        for (int32_t l = 0; l < MAX_WAVE_LAYERS; ++l) {
            const WaveLayer& w = ins.layers[l];
            if (!w.filled()) continue;
            json.beginObject()
                .field("index", int64_t(l))
                .field("length", int64_t(w.length))
                .field("stereo", w.stereo)
                .field("loopType", int64_t(w.loopType))
                .field("loopStart", int64_t(w.loopStart))
                .field("loopEnd", int64_t(w.loopEnd))
                .field("volume", int64_t(w.volume))
                .field("tune", int64_t(w.tune))
                .endObject();
        }
        json.endArray().endObject();
    }
    json.endArray();
}

// Each parameter as `vantor-cli param` lists it.
void writeParameters(JsonWriter& json, Song& song, int32_t slot) {
    json.key("parameters").beginArray();
    // The loop tests the pointer first, so a null result gives an empty array.
    const std::unique_ptr<MachineParameters> parameters = machineParameters(song, slot);
    for (int32_t i = 0; parameters && i < parameters->count(); ++i) {
        const ParameterInfo p = parameters->info(i);
        // Whole parameters are written as integers, the rest as floats. The narrowing to float
        // keeps the text short: 0.1f widened to double would need 0.10000000149011612 to read back
        // the same.
        const auto number = [&](std::string_view name, double v) {
            json.key(name);
            if (p.whole) json.value(int64_t(v));
            else json.value(static_cast<float>(v));
        };
        json.beginObject().field("index", int64_t(i)).field("name", std::string_view(p.name));
        number("value", p.value);
        json.field("text", std::string_view(p.text));
        number("minimum", p.minimum);
        number("maximum", p.maximum);
        json.endObject();
    }
    json.endArray();
}

void writeMachines(JsonWriter& json, Song& song, bool parameters) {
    json.key("machines").beginArray();
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        const Machine* m = song.machine(slot);
        // Empty slots are skipped, so "slot" and not the array position is the number that the
        // wires refer to.
        if (!m) continue;
        json.beginObject()
            .field("slot", int64_t(slot))
            .field("type", int64_t(m->type))
            .field("name", textOf(m->name))
            .field("x", int64_t(m->x))
            .field("y", int64_t(m->y))
            .field("pan", int64_t(m->pan))
            .field("mute", bool(m->mute))
            .field("bypass", bool(m->bypass));
        // A machine standing in for a missing plug-in says so and names its library.
        if (const KeptBlock* kept = keptBlockOf(m); kept && kept->namesPlugin())
            json.key("missingPlugin").beginObject().field("kind", kept->kind()).field("library", kept->library()).endObject();
        json.key("inputs").beginArray();
        for (int i = 0; i < MAX_CONNECTIONS; ++i) {
            // Connections may leave gaps: "slot" here is the index of the connection within this
            // machine, "source" the slot of the other machine.
            if (!m->inputConnected[i]) continue;
            // The gain in the connection dialog's terms, whatever the two machines' sample scales.
            const WireVolume wire(song, m->inputs[i], WireVolume::outputSlotTo(song, m->inputs[i], slot));
            // The wire is looked up from the source's side, by the output of it that leads to this
            // slot. If that gives no valid wire, the stored inputVolume is written as it is.
            json.beginObject()
                .field("slot", int64_t(i))
                .field("source", int64_t(m->inputs[i]))
                .field("volume", wire.valid() ? wire.gain() : float(m->inputVolume[i]))
                .endObject();
        }
        json.endArray().key("outputs").beginArray();
        for (int k = 0; k < MAX_CONNECTIONS; ++k) {
            if (!m->outputConnected[k]) continue;
            json.beginObject().field("slot", int64_t(k)).field("destination", int64_t(m->outputs[k])).endObject();
        }
        json.endArray();
        if (parameters) writeParameters(json, song, slot);
        json.endObject();
    }
    json.endArray();
}

// The loaded song as one JSON object; scripts rely on its keys.
std::string songInfoJson(Song& song, bool parameters) {
    JsonWriter json;
    json.beginObject()
        .field("title", textOf(song.title))
        .field("author", textOf(song.author))
        .field("comments", textOf(song.comments))
        .field("bpm", int64_t(song.bpm))
        .field("ticksPerBeat", int64_t(song.ticksPerBeat))
        .field("samplesPerTick", int64_t(song.samplesPerTick))
        .field("tracks", int64_t(song.tracks))
        .field("playLength", int64_t(song.playLength));
    json.key("playOrder").beginArray();
    // playLength is written above as stored but clamped here, so a value outside 0..MAX_SEQUENCE
    // cannot carry the loop beyond that range.
    for (int32_t p = 0; p < std::clamp<int32_t>(song.playLength, 0, MAX_SEQUENCE); ++p)
        json.value(int64_t(song.playOrder[p]));
    json.endArray().key("patterns").beginArray();
    // The used count is capped at MAX_PATTERNS. The index runs without gaps here, unlike those of
    // instruments and machines.
    for (int32_t p = 0; p < std::min(song.usedPatternCount(), MAX_PATTERNS); ++p)
        json.beginObject()
            .field("index", int64_t(p))
            .field("lines", int64_t(song.patternLines[p]))
            .field("name", textOf(song.patternName[p]))
            .endObject();
    json.endArray();
    writeInstruments(json, song);
    writeMachines(json, song, parameters);
    writeBus(json, "generatorBus", song.generatorBus);
    writeBus(json, "effectBus", song.effectBus);
    json.endObject();
    return json.text();
}

int runInfo(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(INFO_COMMAND, args, {}, 1, a, {"--verbose", "--parameters"})) return EXIT_USAGE;
    // Declared before the studio that receives it, so it is destroyed after the studio.
    StderrMessages messages(a.has("--verbose"));
    Studio studio(messages);
    studio.readSettings();  // a song naming a plug-in builds the catalogue first
    if (!openSong(studio.song(), studio.player(), a.positional[0])) return EXIT_FAILED;
    std::printf("%s\n", songInfoJson(studio.song(), a.has("--parameters")).c_str());
    // Output to a file or pipe is usually buffered; the flush brings out a failed write, such as
    // on a full disk, while it can still change the exit status.
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

// The Keys text describes the JSON to users, so a key added or renamed above has to be changed
// there as well.
const CliCommand INFO_COMMAND{
    "info", "SONG.vnt [--parameters] [--verbose]", "Print the song as one JSON object on standard output.",
    "Keys: title, author, comments, bpm, ticksPerBeat, samplesPerTick, tracks, playLength, playOrder,\n"
    "patterns (index, lines, name), instruments (index, name, layers: index, length, stereo, loopType,\n"
    "loopStart, loopEnd, volume, tune), machines (slot, type, name, x, y, pan, mute, bypass,\n"
    "missingPlugin: kind, library for a machine whose plug-in is missing; inputs: slot, source, volume;\n"
    "outputs: slot, destination), generatorBus, effectBus. A wire's\n"
    "volume is its gain as the connection dialog shows it (1 at the top), whatever kinds of machines it\n"
    "joins; floats are written as the shortest text that reads back to the same value. --parameters\n"
    "adds to each machine its parameters (index, name, value, text, minimum, maximum) as\n"
    "`vantor-cli param` lists them.\n"
    "--verbose also shows the song's title, credits and comments on standard error.",
    runInfo};

} // namespace vantor::cli
