#pragma once
#include <cstdint>
#include <string>

namespace vantor {

// One library the catalogue found. Texts are cut to their fields (31, 31, 63 and 15 characters).
struct CatalogueEntry {
    int32_t mode = 1;  // 0 generator, 1 effect
    int32_t type = 8;  // MachineType: 8 native, 9 VST, 11 LV2
    std::string path;  // the full path as found
    std::string name;         // native: shortName; VST: productName
    std::string typeName;     // the machine's GetName; shown in the tree
    std::string description;  // "NAME by AUTHOR"
    std::string version;      // native: "VantorAPI 1.0"
    std::string uri = {};     // LV2: the plug-in's URI (`path` is its bundle)
};

constexpr size_t CATALOGUE_NAME_CHARS = 31;
constexpr size_t CATALOGUE_DESCRIPTION_CHARS = 63;
constexpr size_t CATALOGUE_VERSION_CHARS = 15;

// The entry with every text cut to its field (and at its first NUL).
CatalogueEntry fittedEntry(CatalogueEntry entry);

// A library in a plug-in directory that is not in the catalogue, and why.
struct MissingLibrary {
    std::string path;
    std::string uri;  // LV2: the plug-in refused (empty when the whole bundle is missing)
    std::string reason;
};

} // namespace vantor
