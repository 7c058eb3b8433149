#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/song/machine.h"

namespace vantor {

class FileStream;

// What a song file stored for a machine whose plug-in is missing, kept by the Dummy that stands in
// for it so that saving writes the block back as it was, with the Dummy's current name, position,
// pan, levels and wires. A machine block is laid out as
//   head | name (16 bytes) | middle | common fields after the name | tail
// and any of head, middle and tail may be empty (a native block: head = library file name, middle =
// parameter values and the plug-in's data; a VST block: tail = presence byte, table index, spare).
// The reserved fields of the stored common fields are kept too.
//
// A plug-in kind keeps its blocks by building one of these (or a subclass that rewrites part of its
// tail, or adds sections of the song that belong to the machine) and handing it to Dummy::keep.
class KeptBlock {
public:
    struct Parts {
        std::vector<uint8_t> head;
        std::vector<uint8_t> middle;
        std::vector<uint8_t> tail;
    };

    // `type` is the type code the block was stored under; `kind` names the plug-in kind ("native",
    // "VST"); `library` the library the block names, as stored. `commonFields` are the stored common
    // fields after the name (MACHINE_COMMON_FIELDS_SIZE bytes), for their reserved parts.
    KeptBlock(int32_t type, std::string kind, std::string library, Parts parts, const uint8_t* commonFields);
    KeptBlock(int32_t type, std::string kind, std::string library, Parts parts, const MachineReserved& reserved);
    virtual ~KeptBlock() = default;

    int32_t type() const { return type_; }
    const std::string& kind() const { return kind_; }
    const std::string& library() const { return library_; }
    // Whether the block is a plug-in's (its kind named), not one of a type this build does not know.
    bool namesPlugin() const { return !kind_.empty(); }
    // Names the plug-in once the loader knows it.
    void describe(std::string kind, std::string library) {
        kind_ = std::move(kind);
        library_ = std::move(library);
    }
    // "Missing native plug-in "ember.so"": what the studio and vantor-cli say about the machine.
    std::string missingText() const;

    // Writes the record after its header for `machine`, the placeholder; `wireVolumes` are already
    // scaled as the stored kind stores them.
    virtual bool write(const Machine& machine, FileStream& file,
                       const std::array<float, MAX_CONNECTIONS>& wireVolumes) const;

    const std::vector<uint8_t>& tail() const { return parts_.tail; }

protected:
    const MachineReserved& reserved() const { return reserved_; }
    // The part after the common fields: the stored bytes, unless a kind rewrites something there.
    virtual bool writeTail(FileStream& file) const;

private:
    int32_t type_;
    std::string kind_;
    std::string library_;
    Parts parts_;
    MachineReserved reserved_;
};

// The block of a length-prefixed type (an LV2 machine, or a type this build does not know): its
// length, the common record, then the tail, as Machine::saveLengthPrefixedRecord writes them.
class KeptLengthPrefixedBlock final : public KeptBlock {
public:
    KeptLengthPrefixedBlock(int32_t type, const MachineReserved& reserved, std::vector<uint8_t> tail)
        : KeptBlock(type, "", "", Parts{{}, {}, std::move(tail)}, reserved) {}
    // How the tail is written into the song file of a stream (FileStream::songPath), for a kind
    // whose tail names files relative to the song's folder; the stored tail without one.
    using TailForSong =
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>& tail, const std::string& song)>;
    void setTailForSong(TailForSong tailForSong) { tailForSong_ = std::move(tailForSong); }
    bool write(const Machine& machine, FileStream& file,
               const std::array<float, MAX_CONNECTIONS>& wireVolumes) const override;

private:
    TailForSong tailForSong_;
};

} // namespace vantor
