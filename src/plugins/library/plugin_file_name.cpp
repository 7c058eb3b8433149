/*
 * Lower-cases A to Z up to the closing NUL, whatever the locale.
 */
#include "plugins/library/plugin_file_name.h"

namespace vantor {

void lowerCaseInPlace(char* text) {
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

} // namespace vantor
