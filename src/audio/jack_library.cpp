/*
 * Resolves the JACK entry points at run time by symbol name. The first call to jackLibrary runs
 * openJack, which binds the table's pointers one by one; the finished table, or the lack of one,
 * is kept and later calls just hand out its address or null.
 */
#include "audio/jack_library.h"

#include <optional>

#include "engine/system/system_library.h"

namespace vantor {

namespace {

std::optional<JackLibrary> openJack() {
    // Static, so the library object outlives this call: the returned table is a copy holding
    // addresses inside libjack.
    static SystemLibrary library("libjack.so.0");
    JackLibrary j;
    library.bind(j.clientOpen, "jack_client_open");
    library.bind(j.clientClose, "jack_client_close");
    library.bind(j.getClientName, "jack_get_client_name");
    library.bind(j.activate, "jack_activate");
    library.bind(j.deactivate, "jack_deactivate");
    library.bind(j.getSampleRate, "jack_get_sample_rate");
    library.bind(j.getBufferSize, "jack_get_buffer_size");
    library.bind(j.setProcessCallback, "jack_set_process_callback");
    library.bind(j.setXrunCallback, "jack_set_xrun_callback");
    library.bind(j.setThreadInitCallback, "jack_set_thread_init_callback");
    library.bind(j.onInfoShutdown, "jack_on_info_shutdown");
    library.bind(j.portRegister, "jack_port_register");
    library.bind(j.portName, "jack_port_name");
    library.bind(j.portIsMine, "jack_port_is_mine");
    library.bind(j.portByName, "jack_port_by_name");
    library.bind(j.portGetBuffer, "jack_port_get_buffer");
    library.bind(j.getPorts, "jack_get_ports");
    library.bind(j.free, "jack_free");
    library.bind(j.connect, "jack_connect");
    library.bind(j.disconnect, "jack_disconnect");
    library.bind(j.frameTime, "jack_frame_time");
    library.bind(j.lastFrameTime, "jack_last_frame_time");
    library.bind(j.midiGetEventCount, "jack_midi_get_event_count");
    library.bind(j.midiEventGet, "jack_midi_event_get");
    library.bind(j.setErrorFunction, "jack_set_error_function");
    library.bind(j.setInfoFunction, "jack_set_info_function");
    // All or nothing: callers check the one pointer from jackLibrary, not each function in the
    // table.
    if (!library.complete()) return std::nullopt;
    return j;
}

} // namespace

const JackLibrary* jackLibrary() {
    // Initialised once, even when several threads arrive together. A failure is kept too, so null
    // stays null until the program restarts.
    static const std::optional<JackLibrary> jack = openJack();
    return jack ? &*jack : nullptr;
}

} // namespace vantor
