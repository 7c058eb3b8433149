/*
 * Three callbacks are stored in the configuration. Each builds a dialog model from the current
 * settings and a device or port list read at that moment, runs a modal window over the model, and
 * takes the result back only after acceptance. The callbacks refer to the ALSA setup, the message
 * sink and the JACK driver without owning them, so these must live as long as the callbacks can
 * run.
 */
#include "ui/audio/driver_dialogs.h"

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_output_driver.h"
#include "audio/alsa_setup.h"
#include "audio/jack_output_driver.h"
#include "config/configuration.h"
#include "editor/audio/driver_message_filter.h"
#include "ui/audio/alsa_direct_config_dialog.h"
#include "ui/audio/alsa_output_config_dialog.h"
#include "ui/audio/jack_output_config_dialog.h"

namespace vantor {

void installDriverDialogs(Configuration& configuration, const AlsaSetup& alsa, MessageSink& messages,
                          QWidget* parent, DriverMessageFilter* driverMessages) {
    configuration.alsaOutput().dialog = [&alsa, &messages, parent, driverMessages](AlsaOutputSettings& settings) {
        if (driverMessages) driverMessages->rearm();
        AlsaOutputDialog model(settings, alsaDeviceTexts(alsa.outputDeviceList()));
        CAlsaOutputConfigDlg dialog(model, messages, parent);
        // Cancelling ends the expression before `accept` is called; a non-empty result from
        // `accept` also makes the callback return false.
        return dialog.exec() == QDialog::Accepted && model.accept(settings).empty();
    };
    configuration.alsaDirect().dialog = [&alsa, &messages, parent, driverMessages](AlsaDirectSettings& settings) {
        if (driverMessages) driverMessages->rearm();
        AlsaDirectDialog model(settings, alsaDirectDevices(alsa.outputDeviceList()));
        CAlsaDirectConfigDlg dialog(model, messages, parent);
        return dialog.exec() == QDialog::Accepted && model.accept(settings).empty();
    };
    // Capturing this by reference binds to the driver itself, not to the local name.
    JackOutputDriver& jack = configuration.jackOutput();
    jack.dialog = [&jack, parent](std::vector<std::string>& ports) {
        JackOutputDialog model(ports, jack.playbackPorts());
        CJackOutputConfigDlg dialog(model, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        ports = model.accept();
        return true;
    };
}

} // namespace vantor
