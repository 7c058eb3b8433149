#pragma once
#include <array>
#include <memory>
#include <vector>
#include <set>
#include <string>

#include "files/song_walker.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor {

class Dummy;
class KeptBlock;
class FileStream;
class Machine;
class Song;
class WaveMemory;

// The sink that fills a Song from a file the walk has already found sound: converts stored values to
// live ones, repairs values out of range, and restores the machines (a Dummy where a machine cannot be
// restored). VST plug-ins of the song's table are loaded into holders (only libraries the path map
// knows) that the VST machines then take over. The Song must have been reset with newSong. `lengths` are the native plug-in data
// lengths the check walk measured; the loading walk takes the same. Sample arrays come from `waves`
// when given.
class SongLoader final : public SongSink {
public:
    SongLoader(Song& song, FileStream& file, const NativeDataLengths& lengths, WaveMemory* waves = nullptr)
        : song_(song), file_(file), lengths_(lengths), waves_(waves) {}
    ~SongLoader() override;

    bool nativeDataLength(ByteReader block, size_t& length) override;
    void header(const StoredHeader& h) override;
    void pattern(int32_t index, int32_t lines, const char (&name)[32], const uint8_t* cells) override;
    void instrumentBank(int32_t currentInstrument, const StoredInstrument* instruments, int32_t currentLayer) override;
    void waveLayer(int32_t instrument, int32_t layer, const StoredLayer& stored, const uint8_t* left,
                   const uint8_t* right) override;
    void vstEntry(int32_t index, const VstTableEntry& entry, const uint8_t* values, ByteReader stored) override;
    void machinesBegin() override;
    void machine(const MachineRecordSpan& span) override;
    void machinesEnd() override;
    void tempoSync(const uint8_t* row) override;
    void syncLines(const int32_t* row) override;
    void effectBus(const uint8_t* bus) override;
    void chunkSection(ByteReader& rest) override;
    void ownedChunks(const std::vector<OwnedChunk>& chunks) override;

private:
    void restoreMachine(const MachineRecordSpan& span);
    std::unique_ptr<Dummy> newDummy(const MachineRecordSpan& span);
    void restoreNative(const MachineRecordSpan& span);
    // Installs a machine read from its block, or, when it could not be restored, a Dummy in its place
    // that keeps `kept` (none: a plain Dummy).
    void installRestored(const MachineRecordSpan& span, std::unique_ptr<Machine> machine, bool restored,
                         std::unique_ptr<KeptBlock> kept);
    // The stored bytes of a native block whose library is missing.
    std::unique_ptr<KeptBlock> keptNative(const MachineRecordSpan& span) const;
    std::unique_ptr<KeptBlock> keptVst(const MachineRecordSpan& span, int32_t tableIndex) const;
    void replaceMissingNative(const MachineRecordSpan& span);
    void restoreVst(const MachineRecordSpan& span);
    void replaceMissingVst(const MachineRecordSpan& span);
    void replaceUnknown(const MachineRecordSpan& span);
    void restoreLengthPrefixed(const MachineRecordSpan& span);
    // A Dummy that keeps the length-prefixed block at `span`; one message per missing plug-in.
    void keepLengthPrefixed(const MachineRecordSpan& span, const std::string& missingUri, bool damaged);

    Song& song_;
    FileStream& file_;
    const NativeDataLengths& lengths_;
    WaveMemory* waves_;
    std::array<std::unique_ptr<VstPlugin>, VST_TABLE_ENTRIES> holders_;
    // The stored bytes of the table entries whose plug-in is missing, for their machines' Dummies.
    std::array<std::vector<uint8_t>, VST_TABLE_ENTRIES> missingEntries_;
    std::set<std::string> reportedLv2_;
};

} // namespace vantor
