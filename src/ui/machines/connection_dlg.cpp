/*
 * Edits the volume of one wire through a WireVolume held by reference, which must outlive the
 * dialog. Each change of the slider goes to the wire first and then to the level label.
 */
#include "ui/machines/connection_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "editor/machines/wire_volume.h"

namespace vantor {

CConnectionDlg::CConnectionDlg(WireVolume& wire, QWidget* parent) : QDialog(parent), wire_(wire) {
    setObjectName("CConnectionDlg");
    setWindowTitle(QString::fromStdString(wire.caption()));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Connection Link Volume", this), 0, 0, 1, 2);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("volume");
    slider_->setRange(0, WireVolume::SLIDER_MAX);
    slider_->setTickInterval(WireVolume::SLIDER_TICK);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setPageStep(WireVolume::SLIDER_TICK);
    slider_->setMinimumWidth(260);
    slider_->setValue(wire.initialPosition());
    grid->addWidget(slider_, 1, 0);
    level_ = new QLabel(this);
    level_->setObjectName("level");
    // Keeps room for this text plus 16 pixels, so that the slider beside it does not change width
    // as shorter levels come and go.
    level_->setMinimumWidth(level_->fontMetrics().horizontalAdvance("-Inf. dB") + 16);
    level_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(level_, 1, 1);
    auto* remove = new QPushButton("Delete Connection", this);
    remove->setAutoDefault(false);
    grid->addWidget(remove, 2, 0, 1, 2, Qt::AlignLeft);
    // The slider got its value before the signal below was connected, so the label is filled by
    // hand and opening the dialog does not write to the wire.
    showLevel(wire.initialPosition());

    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        wire_.setPosition(position);
        showLevel(position);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        wire_.deleteConnection();
        // Only closes the dialog; wire_ is not used again after the deletion.
        accept();
    });
}

void CConnectionDlg::showLevel(int position) { level_->setText(QString::fromStdString(WireVolume::levelText(position))); }

QString CConnectionDlg::levelText() const { return level_->text(); }

} // namespace vantor
