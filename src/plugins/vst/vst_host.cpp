/*
 * Answers what plug-ins ask of their host through one static callback. Each request is first
 * traced to a plug-in object, then served from that object, from the native host's rate and tempo,
 * or with a constant. Requests that need the object answer 0 when none is found.
 */
#include "plugins/vst/vst_host.h"

#include <algorithm>
#include <cstring>

#include "plugins/sdk/vantor_plugin.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor {

namespace {

// Host texts go into buffers the plug-in owns, which the interface sizes at 64 bytes.
void writeHostText(void* ptr, const char* text) {
    if (!ptr) return;
    char* out = static_cast<char*>(ptr);
    const size_t n = std::min(std::strlen(text), vst::HOST_TEXT_CHARS - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The user field is set only after the entry has returned, so callbacks made before that fall back
// to the plug-in this thread is loading; the result can still be null.
VstPlugin* pluginOf(vst::Effect* effect) {
    if (effect && effect->user) return static_cast<VstPlugin*>(effect->user);
    return VstPlugin::loading();
}

} // namespace

int32_t VstHost::sampleRate() const { return callbacks_->GetSampleRate(); }

int32_t VstHost::bpm() const { return callbacks_->GetBpm(); }

PluginPathMap& VstHost::pathMap() { return *pathMap_; }

intptr_t VstHost::callback(vst::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
    VstPlugin* plugin = pluginOf(effect);
    switch (opcode) {
    case vst::HOST_VERSION: return 7;
    case vst::HOST_CURRENT_ID: return HOST_ID;
    case vst::HOST_IDLE:
    case vst::HOST_UPDATE_DISPLAY:
        if (effect && effect->dispatcher) effect->dispatcher(effect, vst::EFF_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
        return 0;
    case vst::HOST_GET_TIME:
        // The pointer leads into the plug-in object's own record, which the next such request
        // overwrites.
        return plugin ? reinterpret_cast<intptr_t>(plugin->timeInfo((value & vst::TIME_TEMPO_VALID) != 0)) : 0;
    // The answer is in ten-thousandths of a beat per minute: 125 gives 1250000.
    case vst::HOST_TEMPO_AT: return plugin ? intptr_t(plugin->host().bpm()) * 10000 : 0;
    case vst::HOST_NEED_IDLE:
        if (effect && effect->dispatcher) effect->dispatcher(effect, vst::EFF_IDLE, 0, 0, nullptr, 0.0f);
        return 1;
    case vst::HOST_SIZE_WINDOW:
        // The width arrives in index and the height in value.
        return plugin && plugin->resizeRequest(index, static_cast<int32_t>(value)) ? 1 : 0;
    case vst::HOST_GET_SAMPLE_RATE: return plugin ? plugin->host().sampleRate() : 0;
    case vst::HOST_GET_VENDOR_STRING: writeHostText(ptr, "Steinberg"); return 0;
    case vst::HOST_GET_PRODUCT_STRING: writeHostText(ptr, "Cubase VST"); return 0;
    case vst::HOST_GET_VENDOR_VERSION: return 5000;
    case vst::HOST_GET_LANGUAGE: return 1;
    default: return 0;
    }
}

} // namespace vantor
