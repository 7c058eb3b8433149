#pragma once
#include <QWidget>
#include <array>

#include "editor/settings/settings_pages.h"

class QCheckBox;

namespace vantor {

// The "Studio" page: a tick box for each of the studio's manners.
class CStudioDlg final : public QWidget {
    Q_OBJECT
public:
    explicit CStudioDlg(StudioPage& page, QWidget* parent = nullptr);
    QCheckBox* box(StudioPage::Option o) const { return boxes_[o]; }

private:
    StudioPage* page_;
    std::array<QCheckBox*, StudioPage::OPTION_COUNT> boxes_{};
};

} // namespace vantor
