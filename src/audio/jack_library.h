#pragma once
#include <jack/jack.h>
#include <jack/midiport.h>

namespace vantor {

// The JACK functions the audio output, the MIDI input and the message routing call. libjack (and the
// database library it brings) is opened when JACK is first used, not at every start-up.
struct JackLibrary {
    decltype(&jack_client_open) clientOpen = nullptr;
    decltype(&jack_client_close) clientClose = nullptr;
    decltype(&jack_get_client_name) getClientName = nullptr;
    decltype(&jack_activate) activate = nullptr;
    decltype(&jack_deactivate) deactivate = nullptr;
    decltype(&jack_get_sample_rate) getSampleRate = nullptr;
    decltype(&jack_get_buffer_size) getBufferSize = nullptr;
    decltype(&jack_set_process_callback) setProcessCallback = nullptr;
    decltype(&jack_set_xrun_callback) setXrunCallback = nullptr;
    decltype(&jack_set_thread_init_callback) setThreadInitCallback = nullptr;
    decltype(&jack_on_info_shutdown) onInfoShutdown = nullptr;
    decltype(&jack_port_register) portRegister = nullptr;
    decltype(&jack_port_name) portName = nullptr;
    decltype(&jack_port_is_mine) portIsMine = nullptr;
    decltype(&jack_port_by_name) portByName = nullptr;
    decltype(&jack_port_get_buffer) portGetBuffer = nullptr;
    decltype(&jack_get_ports) getPorts = nullptr;
    decltype(&jack_free) free = nullptr;
    decltype(&jack_connect) connect = nullptr;
    decltype(&jack_disconnect) disconnect = nullptr;
    decltype(&jack_frame_time) frameTime = nullptr;
    decltype(&jack_last_frame_time) lastFrameTime = nullptr;
    decltype(&jack_midi_get_event_count) midiGetEventCount = nullptr;
    decltype(&jack_midi_event_get) midiEventGet = nullptr;
    decltype(&jack_set_error_function) setErrorFunction = nullptr;
    decltype(&jack_set_info_function) setInfoFunction = nullptr;
};

// The functions, or null when libjack cannot be opened. Opened by the first call (any thread); a
// client that exists came from them, so code holding one may use them without the check.
const JackLibrary* jackLibrary();

} // namespace vantor
