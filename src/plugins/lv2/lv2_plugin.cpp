/*
 * Hosts one LV2 plug-in instance: looks it up in the world, reads its ports into controls and
 * buffers, instantiates and activates it. Control values live in one float array indexed by port
 * number, which setControl and applyControl write after fitting the value to the port's range.
 * MIDI events and the song's position are only noted here and wait for the next run. Calls that
 * change or read plug-in state from the user interface take the song's lock when a song is bound.
 * A load begins by unloading what was there.
 */
#include "plugins/lv2/lv2_plugin.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include "engine/song/song.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

namespace {

// Takes over the node and frees it, so it is only for nodes the caller owns. A null node, or one
// without a string, gives an empty text.
std::string takeString(LilvNode* node) {
    std::string text = node && lilvApi().node_as_string(node) ? lilvApi().node_as_string(node) : "";
    lilvApi().node_free(node);
    return text;
}

// Gives `otherwise` for a missing node, for one that is neither float nor integer, and for a value
// that is infinite or not a number.
float nodeFloat(const LilvNode* node, float otherwise) {
    if (!node || !(lilvApi().node_is_float(node) || lilvApi().node_is_int(node))) return otherwise;
    const float v = lilvApi().node_as_float(node);
    return std::isfinite(v) ? v : otherwise;
}

} // namespace

Lv2Plugin::Lv2Plugin(Lv2World& world) : world_(&world), state_(world.uridMap()) {}

Lv2Plugin::~Lv2Plugin() { unload(); }

// The order matters: the options must exist before readPorts scales ranges by the sample rate and
// before buildFeatures points at them, and the features before instantiate. Every failure return
// leaves instance_ null, so isLoaded stays false.
int Lv2Plugin::load(const std::string& uri, double sampleRate) {
    unload();
    plugin_ = world_->find(uri);
    if (!plugin_) return NOT_FOUND;
    uri_ = uri;
    refusal_ = world_->refusal(plugin_);
    if (!refusal_.empty()) return REFUSED;
    name_ = takeString(lilvApi().plugin_get_name(plugin_)).substr(0, NAME_CHARS);
    bundle_ = Lv2World::bundleOf(plugin_);
    instrument_ = world_->isInstrument(plugin_);
    options_ = std::make_unique<Lv2Options>(world_->urids(), static_cast<float>(sampleRate));
    readPorts();
    buildFeatures();
    instance_ = lilvApi().plugin_instantiate(plugin_, sampleRate, features_.data());
    if (!instance_) {
        refusal_ = "its instantiate returned nothing";
        plugin_ = nullptr;
        return NOT_INSTANTIATED;
    }
    const auto* work = static_cast<const LV2_Worker_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
    // The worker can start only now because it needs the instance's handle; its schedule feature
    // already went into instantiate.
    worker_.start(lilv_instance_get_handle(instance_), work, world_->threadedWorker);
    stateInterface_ =
        static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    // Every port is connected before activation; all but the audio ports keep their buffers.
    connectFixedPorts();
    // There is no audio yet, so the inputs go in as null and both outputs share the scratch buffer
    // until a run brings its own buffers.
    connectAudio(nullptr, nullptr, scratch_.data(), scratch_.data());
    lilv_instance_activate(instance_);
    return LOADED;
}

// May be called again or after a failed load, since the instance is only touched when there is
// one. The worker stops first, because it was started on the handle that is about to be freed. The
// control list stays, which is why applyControl asks isLoaded as well as checking the index.
void Lv2Plugin::unload() {
    if (instance_) {
        worker_.stop();
        lilv_instance_deactivate(instance_);
        lilvApi().instance_free(instance_);
        instance_ = nullptr;
    }
    plugin_ = nullptr;
    stateInterface_ = nullptr;
    eventCount_ = 0;
    transportSent_ = false;
}

// Drops events queued before the restart and marks the transport unsent, so the restarted plug-in
// is told the song's position again even if it has not changed.
void Lv2Plugin::reopen() {
    if (!instance_) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_activate(instance_);
    eventCount_ = 0;
    transportSent_ = false;
}

std::string Lv2Plugin::machineName() const { return name_.substr(0, 15); }

void Lv2Plugin::readPorts() {
    const Lv2World::Nodes& n = world_->nodes();
    const uint32_t count = lilvApi().plugin_get_num_ports(plugin_);
    controls_.clear();
    audioIn_.clear();
    audioOut_.clear();
    cvIn_.clear();
    cvOut_.clear();
    controlOut_.clear();
    atomPorts_.clear();
    eventInput_ = -1;
    followsTime_ = false;
    // Indexed by port number, not by control, and zeroed. The array is sized once per load because
    // ports are connected to fixed addresses.
    portValues_.reset(new float[count > 0 ? count : 1]());
    std::vector<float> mins(count), maxs(count), defs(count);
    // Bounds and defaults a port does not declare come back as NaN, hence the isfinite checks
    // below.
    lilvApi().plugin_get_port_ranges_float(plugin_, mins.data(), maxs.data(), defs.data());
    for (uint32_t p = 0; p < count; ++p) {
        const LilvPort* port = lilvApi().plugin_get_port_by_index(plugin_, p);
        const bool input = lilvApi().port_is_a(plugin_, port, n.inputPort);
        if (lilvApi().port_is_a(plugin_, port, n.audioPort)) {
            (input ? audioIn_ : audioOut_).push_back(p);
        } else if (lilvApi().port_is_a(plugin_, port, n.cvPort)) {
            (input ? cvIn_ : cvOut_).push_back(p);
        } else if (lilvApi().port_is_a(plugin_, port, n.atomPort)) {
            atomPorts_.push_back({p, input, std::make_unique<Lv2EventBuffer>(Lv2Options::SEQUENCE_SIZE)});
            // Allocated once, before the first run; never again while a run may read it.
            if (input && uiEvents_.capacity() == 0) uiEvents_.allocate(Lv2Options::SEQUENCE_SIZE);
            const bool midi = lilvApi().port_supports_event(plugin_, port, n.midiEvent);
            const bool time = lilvApi().port_supports_event(plugin_, port, n.timePosition);
            followsTime_ = followsTime_ || (input && time);
            // The MIDI input, else the first atom input, takes the events.
            if (input && (eventInput_ < 0 || (midi && !lilvApi().port_supports_event(
                                                               plugin_,
                                                               lilvApi().plugin_get_port_by_index(
                                                                   plugin_, atomPorts_[eventInput_].index),
                                                               n.midiEvent))))
                eventInput_ = static_cast<int32_t>(atomPorts_.size() - 1);
        } else if (lilvApi().port_is_a(plugin_, port, n.controlPort)) {
            float minimum = std::isfinite(mins[p]) ? mins[p] : 0.0f;
            float maximum = std::isfinite(maxs[p]) ? maxs[p] : 1.0f;
            if (lilvApi().port_has_property(plugin_, port, n.sampleRate)) {
                // These bounds are given as fractions of the sample rate: 0 to 0.5 at 44100 Hz
                // becomes 0 to 22050.
                minimum *= options_ ? options_->sampleRate() : 1.0f;
                maximum *= options_ ? options_->sampleRate() : 1.0f;
            }
            // An empty or reversed range is widened, so 5 to 5 becomes 5 to 6; tweakOf divides by
            // the width and must not meet zero.
            if (!(maximum > minimum)) maximum = minimum + 1.0f;
            const float def = std::isfinite(defs[p]) ? std::clamp(defs[p], minimum, maximum) : minimum;
            portValues_[p] = def;
            if (!input) {
                controlOut_.push_back(p);
                continue;
            }
            Lv2ControlPort c;
            c.index = p;
            // The symbol's node still belongs to lilv, so it is copied without being freed; the
            // name's node on the next line is the caller's and goes through takeString.
            c.symbol = lilvApi().node_as_string(lilvApi().port_get_symbol(plugin_, port));
            c.name = takeString(lilvApi().port_get_name(plugin_, port));
            c.minimum = minimum;
            c.maximum = maximum;
            c.defaultValue = def;
            c.toggled = lilvApi().port_has_property(plugin_, port, n.toggled);
            c.integer = lilvApi().port_has_property(plugin_, port, n.integer);
            c.enumeration = lilvApi().port_has_property(plugin_, port, n.enumeration);
            // A logarithmic scale needs a positive minimum, as tweakValue and tweakOf divide by
            // it; other ports fall back to a linear scale.
            c.logarithmic = lilvApi().port_has_property(plugin_, port, n.logarithmic) && minimum > 0.0f;
            if (LilvNodes* units = lilvApi().port_get_value(plugin_, port, n.unit)) {
                if (lilvApi().nodes_size(units) > 0) {
                    // Only the first unit counts. One without a symbol gives a null node, which
                    // takeString turns into an empty text.
                    LilvNode* symbol = lilvApi().world_get(world_->lilv(), lilvApi().nodes_get_first(units),
                                                           n.unitSymbol, nullptr);
                    c.unit = takeString(symbol);
                }
                lilvApi().nodes_free(units);
            }
            if (LilvScalePoints* points = lilvApi().port_get_scale_points(plugin_, port)) {
                VANTOR_LILV_FOREACH(scale_points, i, points) {
                    const LilvScalePoint* point = lilvApi().scale_points_get(points, i);
                    const LilvNode* label = lilvApi().scale_point_get_label(point);
                    c.scalePoints.emplace_back(nodeFloat(lilvApi().scale_point_get_value(point), 0.0f),
                                               label ? lilvApi().node_as_string(label) : "");
                }
                lilvApi().scale_points_free(points);
                // Lilv promises no order for scale points, so they are sorted by value here.
                std::sort(c.scalePoints.begin(), c.scalePoints.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
            }
            controls_.push_back(std::move(c));
        }
    }
}

void Lv2Plugin::buildFeatures() {
    // The store is filled completely before pointers to its elements are taken; adding to it later
    // could move them and leave both lists dangling.
    featureStore_ = {
        {LV2_URID__map, world_->uridMap().mapFeature()},
        {LV2_URID__unmap, world_->uridMap().unmapFeature()},
        {LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options_->options())},
        {LV2_BUF_SIZE__boundedBlockLength, nullptr},
        {LV2_WORKER__schedule, worker_.scheduleFeature()},
        {LV2_LOG__log, const_cast<LV2_Log_Log*>(world_->log())},
    };
    features_.clear();
    for (const LV2_Feature& f : featureStore_) features_.push_back(&f);
    // Copied before the closing null is added, so the three path features can follow the common
    // ones; each list then gets its own null.
    stateFeatures_ = features_;
    stateFeatures_.push_back(state_.mapPathFeature());
    stateFeatures_.push_back(state_.makePathFeature());
    stateFeatures_.push_back(state_.freePathFeature());
    features_.push_back(nullptr);
    stateFeatures_.push_back(nullptr);
}

int32_t Lv2Plugin::controlIndex(const std::string& symbol) const {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].symbol == symbol) return static_cast<int32_t>(i);
    return -1;
}

float Lv2Plugin::controlValue(int32_t i) const {
    if (i < 0 || i >= controlCount()) return 0.0f;
    return portValues_[controls_[i].index];
}

float Lv2Plugin::portValue(uint32_t port) const {
    return plugin_ && port < lilvApi().plugin_get_num_ports(plugin_) ? portValues_[port] : 0.0f;
}

// Without a bound song there is no lock to take, and the value is written directly.
bool Lv2Plugin::setControl(int32_t i, float value) {
    if (!song_) return applyControl(i, value);
    std::lock_guard guard(song_->songLock);
    return applyControl(i, value);
}

bool Lv2Plugin::applyControl(int32_t i, float value) {
    // NaN has to be refused here, because clamp would let it through to the port.
    if (!isLoaded() || i < 0 || i >= controlCount() || !std::isfinite(value)) return false;
    const Lv2ControlPort& c = controls_[i];
    value = std::clamp(value, c.minimum, c.maximum);
    // A toggle takes one of its two bounds, split at the midpoint: in a range of 0 to 1, 0.5 gives
    // 0 and 0.6 gives 1.
    if (c.toggled) value = value > 0.5f * (c.minimum + c.maximum) ? c.maximum : c.minimum;
    else if (c.integer || c.enumeration) value = std::round(value);
    portValues_[c.index] = value;
    return true;
}

float Lv2Plugin::tweakValue(int32_t i, int32_t tweak) const {
    if (i < 0 || i >= controlCount()) return 0.0f;
    const Lv2ControlPort& c = controls_[i];
    const float fraction = static_cast<float>(std::clamp(tweak, 0, 65535)) * 1.5259022e-05f;  // 1 / 65535
    // The top tweak returns the maximum itself, so rounding in the multiplication cannot leave it
    // slightly off.
    if (tweak >= 65535) return c.maximum;
    // Equal tweak steps multiply the value by equal ratios: from 20 to 20000, tweak 32768 is about
    // halfway and gives about 632.5, where a linear scale would give about 10010.
    if (c.logarithmic) return c.minimum * std::pow(c.maximum / c.minimum, fraction);
    return c.minimum + (c.maximum - c.minimum) * fraction;
}

// The inverse of tweakValue, rounded to the nearest step: on a linear range of 0 to 10, the value
// 2 is the fraction 0.2 and gives 13107. Clamping first keeps the logarithm's argument at 1 or
// above.
int32_t Lv2Plugin::tweakOf(int32_t i, float value) const {
    if (i < 0 || i >= controlCount()) return 0;
    const Lv2ControlPort& c = controls_[i];
    value = std::clamp(value, c.minimum, c.maximum);
    const float fraction = c.logarithmic ? std::log(value / c.minimum) / std::log(c.maximum / c.minimum)
                                         : (value - c.minimum) / (c.maximum - c.minimum);
    return static_cast<int32_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 65535.0f));
}

bool Lv2Plugin::queueMidi(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!isLoaded()) return false;
    // The result only says whether a plug-in is loaded; it is true for a dropped event too.
    if (eventCount_ < MAX_EVENTS) events_[eventCount_++] = {status, data1, data2};
    return true;
}

void Lv2Plugin::setTransport(const Lv2Transport& transport) {
    // An unchanged position is skipped only once it has been sent, so a fresh or reopened instance
    // still receives it.
    if (transport_ == transport && transportSent_) return;
    transport_ = transport;
    transportSent_ = false;
}

// The output is emptied before anything can fail, so a caller never keeps bytes from an earlier
// save.
bool Lv2Plugin::saveState(std::vector<uint8_t>& bytes, const Lv2StatePaths& paths) {
    bytes.clear();
    if (!isLoaded() || !stateInterface_) return false;
    // Starts without a mutex and takes the song's lock only when a song is bound; it then holds
    // until the state call has returned.
    std::unique_lock<SongMutex> guard;
    if (song_) guard = std::unique_lock(song_->songLock);
    return state_.save(lilv_instance_get_handle(instance_), stateInterface_, stateFeatures_.data(), paths, bytes);
}

bool Lv2Plugin::restoreState(const uint8_t* bytes, size_t size, const Lv2StatePaths& paths) {
    if (!isLoaded() || !stateInterface_ || size == 0) return false;
    std::unique_lock<SongMutex> guard;
    if (song_) guard = std::unique_lock(song_->songLock);
    return state_.restore(lilv_instance_get_handle(instance_), stateInterface_, stateFeatures_.data(), paths, bytes,
                          size);
}

// Does nothing without an instance or a state. The LilvState stays the caller's to free.
void Lv2Plugin::restorePresetState(const void* lilvState) {
    if (!isLoaded() || !lilvState) return;
    std::unique_lock<SongMutex> guard;
    if (song_) guard = std::unique_lock(song_->songLock);
    // Port values were set by the caller: only the plug-in's own properties.
    lilvApi().state_restore(static_cast<const LilvState*>(lilvState), instance_, nullptr, nullptr, 0,
                       stateFeatures_.data());
}

} // namespace vantor
