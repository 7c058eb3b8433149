/*
 * Returns VANTOR_VERSION through a function, so callers need not use it directly.
 */
#include "app/core/version.h"

namespace vantor {

const char* vantorVersion() { return VANTOR_VERSION; }

} // namespace vantor
