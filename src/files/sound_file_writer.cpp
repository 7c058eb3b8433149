/*
 * Encodes stereo float frames into a sound file through libsndfile, on a descriptor that SafeFile
 * owns. The calls go open, then write as often as needed, then commit; abandon drops an unfinished
 * file and also runs at the start of open and in the destructor. One failed write sets `failed_`,
 * after which further writes are refused and commit abandons the file.
 */
#include "files/sound_file_writer.h"

#include <cstdio>

#include "files/sound_file_library.h"

namespace vantor {

namespace {

int formatCode(SoundFileFormat format) {
    switch (format) {
    // RF64 has room for sizes beyond 32 bits. The downgrade command in open lets a file that stays
    // small enough end up as an ordinary WAV.
    case SoundFileFormat::Wav24: return SF_FORMAT_RF64 | SF_FORMAT_PCM_24;
    case SoundFileFormat::Wav32Float: return SF_FORMAT_RF64 | SF_FORMAT_FLOAT;
    case SoundFileFormat::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    case SoundFileFormat::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    return 0;
}

bool isWav(SoundFileFormat format) { return format == SoundFileFormat::Wav24 || format == SoundFileFormat::Wav32Float; }

} // namespace

SoundFileWriter::~SoundFileWriter() { abandon(); }

bool SoundFileWriter::open(const std::string& path, SoundFileFormat format, int32_t rate) {
    abandon();
    failed_ = false;
    frames_ = 0;
    const SoundFileLibrary* library = soundFileLibrary();
    if (!library) {
        error_ = std::string("libsndfile cannot be opened: ") + soundFileLibraryError();
        return false;
    }
    if (!file_.create(path)) {
        error_ = fileErrorText(file_.error());
        return false;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = formatCode(format);
    // The descriptor stays SafeFile's: libsndfile writes through it and leaves it open.
    sound_ = library->openFd(fileno(file_.stream()), SFM_WRITE, &info, SF_FALSE);
    if (!sound_) {
        error_ = library->errorText(nullptr);
        file_.abandon();
        return false;
    }
    // Set before any frame is written, so that values beyond full scale saturate in the integer
    // formats and do not wrap round.
    library->command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (isWav(format)) library->command(sound_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    return true;
}

bool SoundFileWriter::write(const float* stereo, int32_t count) {
    if (!sound_ || failed_) return false;
    if (count <= 0) return true;
    scaled_.resize(size_t(count) * 2);
    // Brings the player's scale to libsndfile's range of -1 to 1: 16384 becomes 0.5.
    for (size_t i = 0; i < scaled_.size(); ++i) scaled_[i] = stereo[i] * (1.0f / 32768.0f);
    const sf_count_t written = soundFileLibrary()->writeFloat(sound_, scaled_.data(), count);
    if (written != count) {
        failed_ = true;
        error_ = soundFileLibrary()->errorText(sound_);
        return false;
    }
    frames_ += count;
    return true;
}

bool SoundFileWriter::commit() {
    if (!sound_) return false;
    // Closing completes the encoder's output through SafeFile's descriptor, so it must come before
    // the file is committed, and its result decides whether that happens.
    const int closed = soundFileLibrary()->close(sound_);
    sound_ = nullptr;
    if (failed_ || closed != 0) {
        if (error_.empty()) error_ = "the encoder could not complete the file";
        file_.abandon();
        return false;
    }
    if (!file_.commit()) {
        error_ = fileErrorText(file_.error());
        return false;
    }
    return true;
}

void SoundFileWriter::abandon() {
    if (sound_) soundFileLibrary()->close(sound_);
    sound_ = nullptr;
    if (file_.isOpen()) file_.abandon();
}

} // namespace vantor
