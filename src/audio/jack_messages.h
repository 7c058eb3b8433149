#pragma once

namespace vantor {

// JACK's own error and information lines go through our handlers: printed on standard error as
// "JACK: TEXT" when `shown`, dropped otherwise. Failures still reach the user in our own messages.
void routeJackMessages(bool shown);

} // namespace vantor
