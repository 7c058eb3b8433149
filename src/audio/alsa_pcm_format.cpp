/*
 * Negotiates hardware parameters first, then software parameters that depend on the buffer size
 * granted, and finally prepares the PCM. The first error is kept with its call's name and becomes
 * the result.
 */
#include "audio/alsa_pcm_format.h"

#include <alsa/asoundlib.h>

namespace vantor {

int setPcmFormat(snd_pcm_t* pcm, PcmRequest& r, const char*& failedCall) {
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_uframes_t period = r.periodFrames;
    snd_pcm_uframes_t buffer = r.bufferFrames;
    int err = 0;
    // Arguments are evaluated before step runs, so later ALSA calls still execute after a failure;
    // only their results are ignored.
    auto step = [&](const char* call, int result) {
        if (err < 0) return;
        err = result;
        if (err < 0) failedCall = call;
    };
    step("snd_pcm_hw_params_any", snd_pcm_hw_params_any(pcm, hw));
    const snd_pcm_access_t access = r.mmap ? SND_PCM_ACCESS_MMAP_INTERLEAVED : SND_PCM_ACCESS_RW_INTERLEAVED;
    step("snd_pcm_hw_params_set_access", snd_pcm_hw_params_set_access(pcm, hw, access));
    step("snd_pcm_hw_params_set_format", snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE));
    step("snd_pcm_hw_params_set_channels", snd_pcm_hw_params_set_channels(pcm, hw, 2));
    // Direction 0 demands exactly this rate, while period and buffer sizes may be granted as near
    // values.
    step("snd_pcm_hw_params_set_rate", snd_pcm_hw_params_set_rate(pcm, hw, r.rate, 0));
    step("snd_pcm_hw_params_set_period_size_near", snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr));
    step("snd_pcm_hw_params_set_buffer_size_near", snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer));
    step("snd_pcm_hw_params", snd_pcm_hw_params(pcm, hw));
    step("snd_pcm_hw_params", buffer < r.periodFrames || r.periodFrames == 0 ? -EINVAL : 0);  // not one block

    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_uframes_t boundary = 0;
    step("snd_pcm_sw_params_current", snd_pcm_sw_params_current(pcm, sw));
    step("snd_pcm_sw_params_get_boundary", snd_pcm_sw_params_get_boundary(sw, &boundary));
    // Whole blocks of the size asked for fill the ring.
    const snd_pcm_uframes_t start = r.manualStart ? boundary : buffer - buffer % r.periodFrames;
    // A buffer of 9000 frames with blocks of 2048 starts at 8192, since a fifth whole block would
    // not fit. With manualStart, the boundary lies beyond any possible fill, so writing never
    // starts the PCM.
    step("snd_pcm_sw_params_set_start_threshold", snd_pcm_sw_params_set_start_threshold(pcm, sw, start));
    step("snd_pcm_sw_params_set_avail_min", snd_pcm_sw_params_set_avail_min(pcm, sw, period));
    step("snd_pcm_sw_params", snd_pcm_sw_params(pcm, sw));
    step("snd_pcm_prepare", snd_pcm_prepare(pcm));
    // Written back last, because the threshold above needs the period asked for.
    r.periodFrames = period;
    r.bufferFrames = buffer;
    return err;
}

} // namespace vantor
