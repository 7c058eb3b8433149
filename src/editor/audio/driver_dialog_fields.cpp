/*
 * Supplies the device texts and the list selections that both ALSA dialogs use. The sample rate is
 * held as a position in a list of texts; `rate` reads the number back from the chosen text, and
 * `latency` builds on it.
 */
#include "editor/audio/driver_dialog_fields.h"

#include <charconv>

#include "audio/alsa_setup.h"
#include "audio/fed_driver.h"

namespace vantor {

std::string alsaDeviceText(const AlsaDevice& device) {
    // Line breaks become ", " and other control characters below the space are dropped; the cast
    // keeps UTF-8 bytes, which are negative where char is signed. "HDA\nSpeaker\n" on "hw:0" gives
    // "HDA, Speaker (hw:0)".
    std::string text;
    for (char c : device.description) {
        if (c == '\n') text += ", ";
        else if (static_cast<unsigned char>(c) >= ' ') text += c;
    }
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0) text.resize(text.size() - 2);
    if (text.empty()) return device.name;
    return text + " (" + device.name + ")";
}

std::vector<std::string> alsaDeviceTexts(const std::vector<AlsaDevice>& devices) {
    std::vector<std::string> texts;
    for (const AlsaDevice& d : devices) texts.push_back(alsaDeviceText(d));
    return texts;
}

DriverDialogFields::DriverDialogFields(std::vector<std::string> devices, int32_t device, int32_t rate)
    : devices_(std::move(devices)), rateIndex_(rateListIndex(rate)) {
    setDevice(device);
}

void DriverDialogFields::setDevice(int32_t index) {
    // Position 0 is also the result for an empty list, so a caller must still check it before
    // indexing.
    device_ = index >= 0 && static_cast<size_t>(index) < devices_.size() ? index : 0;
}

const std::vector<std::string>& DriverDialogFields::rateTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int32_t rate : DIALOG_RATES) t.push_back(std::to_string(rate));
        return t;
    }();
    return texts;
}

void DriverDialogFields::setRateIndex(int32_t index) {
    // Unlike a bad device position, a bad rate position leaves the earlier choice in place.
    if (index >= 0 && static_cast<size_t>(index) < rateTexts().size()) rateIndex_ = index;
}

int32_t DriverDialogFields::rate() const {
    const std::string& text = rateTexts()[static_cast<size_t>(rateIndex_)];
    int32_t value = 44100;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string DriverDialogFields::latency(int32_t count, int32_t size) const { return latencyText(count, size, rate()); }

} // namespace vantor
