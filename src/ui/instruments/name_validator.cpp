/*
 * Limits text by encoded bytes, not characters: sixteen two-byte letters are refused.
 */
#include "ui/instruments/name_validator.h"

namespace vantor {

QValidator::State CNameValidator::validate(QString& input, int&) const {
    constexpr qsizetype NAME_BYTES = 31;
    return input.toUtf8().size() <= NAME_BYTES ? Acceptable : Invalid;
}

} // namespace vantor
