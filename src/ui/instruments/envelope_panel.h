#pragma once
#include <QColor>
#include <QWidget>

#include "editor/instruments/envelope_editor.h"

namespace vantor {

// One envelope's 494 x 101 panel: a solid fill with the envelope's polygon and the line where its
// sustain starts.
class CEnvelopePanel final : public QWidget {
public:
    CEnvelopePanel(QColor fill, QWidget* parent);
    void showShape(const EnvelopeShape& shape);
    const EnvelopeShape& shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    EnvelopeShape shape_{};
};

} // namespace vantor
