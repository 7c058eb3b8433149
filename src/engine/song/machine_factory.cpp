/*
 * Maps type codes to builder functions, with the Master registered from the start and other types
 * added by callers before they can be built.
 */
#include "engine/song/machine_factory.h"

#include "engine/song/master.h"

namespace vantor {

namespace {
std::unique_ptr<Machine> buildMaster(Song& song, const char*) { return std::make_unique<Master>(song); }
} // namespace

MachineFactory::MachineFactory() { add(MACHINE_MASTER, buildMaster); }

// Codes outside 0 to 255 are ignored, and adding a known code replaces its builder.
void MachineFactory::add(int32_t type, MachineBuilder builder) {
    if (type >= 0 && type < static_cast<int32_t>(builders_.size())) builders_[type] = std::move(builder);
}

bool MachineFactory::knows(int32_t type) const {
    return type >= 0 && type < static_cast<int32_t>(builders_.size()) && builders_[type] != nullptr;
}

// Null means either an unknown code or a builder that failed.
std::unique_ptr<Machine> MachineFactory::build(int32_t type, Song& song, const char* libraryPath) const {
    if (!knows(type)) return nullptr;
    return builders_[type](song, libraryPath);
}

} // namespace vantor
