#pragma once

namespace vantor {

// ALSA's own error reports (the "ALSA lib ..." lines it prints by itself) go through our handler:
// printed on standard error as "ALSA: TEXT (FILE:LINE)" when `shown`, dropped otherwise. The drivers
// still report every failure in their own messages. Any thread.
void routeAlsaMessages(bool shown);

} // namespace vantor
