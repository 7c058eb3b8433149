#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/song/machine.h"
#include "plugins/native/native_plugin.h"

namespace vantor {

class ByteReader;
class MachineFactory;
class MessageSink;
class PluginHost;

// The host of one native plug-in in the signal graph (type 8). Created empty ("Plugin", plug-in
// effect mode); loadLibrary or LoadData fills it. A generator-kind plug-in makes it a generator.
//
// Threads: as every Machine. Init, LoadData, SaveData, loadLibrary and setParameter run on the
// user-interface thread; Tick, LineTick, Work and Stop on the audio thread (song lock held).
class PluginMachine final : public Machine {
public:
    // A block whose plug-in data length is not known: the plug-in reads what it wrote.
    static constexpr size_t UNKNOWN_DATA_LENGTH = static_cast<size_t>(-1);

    PluginMachine(Song& song, PluginHost& host);
    ~PluginMachine() override;

    // Loads the library at `path` (a path, not a bare name) and takes the plug-in's name and mode.
    // False without a message; the caller reports.
    bool loadLibrary(const std::string& path);

    void Init() override;
    void Tick(int32_t track, PatternEntry& entry) override;
    void LineTick() override;
    void Work(int32_t count) override;
    void Stop() override;
    const char* GetName() const override;
    // The machine's block after its header. The library is found by its stored file name in the
    // host's path map only; a library that is not there or does not load gets the message "Missing
    // native Plug-in", the block is read past, and the result is false.
    bool LoadData(FileStream& file) override;
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) override;

    // LoadData for a block whose plug-in data is known to take `dataLength` bytes: the plug-in reads
    // within them, and the common fields are read right after them whatever it read.
    bool loadBlock(FileStream& file, size_t dataLength);
    // How many bytes of plug-in data the block at `block` (just after its header) holds, as the
    // plug-in itself reads them, with nothing shown. False when the library does not load from the
    // host's map. `block` reaches to the end of the file; the data never reaches into its last
    // MACHINE_COMMON_FIELDS_SIZE bytes. Use an empty machine that is discarded afterwards.
    bool measurePluginData(ByteReader block, size_t& dataLength);

    // A parameter change from the user-interface thread (parameter window, presets): held to the
    // range and applied under the song's lock.
    void setParameter(int32_t parameter, int32_t value);
    int32_t parameterValue(int32_t parameter) const;
    // The display text of a value: the plug-in's own (cut at its buffer, terminated or not), or the
    // number. User-interface thread.
    std::string valueText(int32_t parameter, int32_t value) const;
    // Runs the plug-in's command; boxes it shows go to `owner` (the window that runs it), or to the
    // studio's message sink when null. User-interface thread.
    void runCommand(MessageSink* owner);

    bool isLoaded() const { return plugin_.isLoaded(); }
    const PluginDescription& description() const { return plugin_.description(); }
    const std::string& libraryPath() const { return plugin_.path(); }
    // The plug-in's object, for its command and value texts (user-interface thread); null when empty.
    sdk::PluginInterface* plugin() const { return plugin_.object(); }
    PluginHost& host() const { return *host_; }

private:
    // Reads the block up to its common fields; returns whether the library loaded. `consumed`
    // receives the plug-in data length the plug-in read.
    bool readPluginPart(ByteReader& r, size_t dataLength, bool report, size_t& consumed);

    PluginHost* host_;
    NativePlugin plugin_;
};

// Adds type 8 to a factory: with a library path the machine loads it (null when that fails),
// without one it is empty, for LoadData.
void addPluginMachines(MachineFactory& factory, PluginHost& host);

} // namespace vantor
