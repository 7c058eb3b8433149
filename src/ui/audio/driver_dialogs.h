#pragma once

class QWidget;

namespace vantor {

class AlsaSetup;
class Configuration;
class DriverMessageFilter;
class MessageSink;

// Gives the ALSA drivers and JACK Output their settings dialogs (their `Configure`), modal over
// `parent`, with the device lists from `alsa` and the ports of the JACK server. Opening one lets the driver's failures be shown again (`driverMessages`).
void installDriverDialogs(Configuration& configuration, const AlsaSetup& alsa, MessageSink& messages,
                          QWidget* parent, DriverMessageFilter* driverMessages = nullptr);

} // namespace vantor
