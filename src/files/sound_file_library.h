#pragma once
#include <sndfile.h>

namespace vantor {

// The libsndfile functions the sample loader and the render's writer call. The library (and the seven codec libraries it
// brings) is opened at the first FLAC, AIFF or Ogg Vorbis file, not at every start-up.
struct SoundFileLibrary {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_readf_float) readFloat = nullptr;
    decltype(&sf_readf_short) readShort = nullptr;
    decltype(&sf_command) command = nullptr;
    decltype(&sf_open_fd) openFd = nullptr;
    decltype(&sf_writef_float) writeFloat = nullptr;
    decltype(&sf_strerror) errorText = nullptr;
};

// The functions, or null when the library cannot be opened (`soundFileLibraryError` says why).
// Opened by the first call; any thread.
const SoundFileLibrary* soundFileLibrary();
const char* soundFileLibraryError();

} // namespace vantor
