#pragma once

class QWidget;

namespace vantor {

class AlsaSetup;
class Configuration;
class DriverMessageFilter;
class MessageSink;

// Gives both ALSA drivers their settings dialogs (their `Configure`), modal over `parent`, with the
// device lists from `alsa`. Opening one lets the driver's failures be shown again (`driverMessages`).
void installDriverDialogs(Configuration& configuration, const AlsaSetup& alsa, MessageSink& messages,
                          QWidget* parent, DriverMessageFilter* driverMessages = nullptr);

} // namespace vantor
