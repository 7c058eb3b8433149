/*
 * Feeds arbitrary bytes to the sample loader with the sound file decoder, then checks that the
 * layer is consistent.
 */
#include "files/sound_file_loader.h"
#include "sample_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::Song& song = vantor::fuzz::fuzzSong();
    const bool loaded =
        vantor::loadSampleBytes(song, 0, 0, vantor::ByteReader(data, size), "fuzz.flac", vantor::decodeSoundFile);
    vantor::fuzz::checkLayer(song, loaded);
    return 0;
}
