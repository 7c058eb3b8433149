#pragma once
#include <QValidator>

namespace vantor {

// Refuses text longer than a name field holds: 31 bytes of UTF-8, so that what is typed is what is
// stored.
class CNameValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace vantor
