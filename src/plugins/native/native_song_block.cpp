/*
 * Parses the fixed start of a native machine's song block and words the message for a library that
 * is not found.
 */
#include "plugins/native/native_song_block.h"

#include "engine/system/messages.h"
#include "plugins/library/plugin_file_name.h"

namespace vantor {

bool readNativeBlockHead(ByteReader& reader, NativeBlockHead& head) {
    bool ok = reader.read(head.libraryFileName, sizeof head.libraryFileName);
    // The read stands before `&& ok`, so it runs even after an earlier one failed.
    ok = reader.read(head.name, sizeof head.name) && ok;
    ok = reader.readI32(head.parameterCount) && ok;
    // Terminated even after a failed read, because the caller still looks the name up and shows
    // it.
    head.libraryFileName[sizeof head.libraryFileName - 1] = '\0';
    head.name[sizeof head.name - 1] = '\0';
    lowerCaseInPlace(head.libraryFileName);
    // The product is taken in 64 bits: a count of 1073741824 times 4 would wrap to 0 in 32 bits
    // and pass.
    return ok && head.parameterCount >= 0 && static_cast<uint64_t>(head.parameterCount) * 4 <= reader.remaining();
}

std::string nativeMissingMessage(const char* fileName) {
    return formatMessage("Missing native Plug-in \"%s\"", fileName);
}

} // namespace vantor
