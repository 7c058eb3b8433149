/*
 * Refuses to replace an existing path unless force is given, in which case the disk is not looked
 * at.
 */
#include "app/cli/output_file.h"

#include "app/cli/cli_command.h"
#include "engine/disk/safe_file.h"

namespace vantor::cli {

bool mayCreate(const std::string& path, bool force) {
    if (force || !pathExists(path)) return true;
    reportError(path + " exists: give --force to replace it");
    return false;
}

} // namespace vantor::cli
