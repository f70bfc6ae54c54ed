/*
 * SliderBar stores the thumb's position and emits positionChangedEvent on each user action and on
 * release, while setPosition stores the value and moves the thumb with signals blocked, so program
 * writes stay silent.
 */
#include "caption/slider_bar.h"

#include <QSignalBlocker>
#include <algorithm>

namespace qc {

SliderBar::SliderBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    connect(this, &QAbstractSlider::actionTriggered, this, &SliderBar::onUserAction);
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        m_position = sliderPosition();
        emit positionChangedEvent();
    });
}

void SliderBar::setPosition(int position) {
    // The stored value and the thumb clamp separately: with a range of 0..100, setPosition(500)
    // stores 500 while the thumb sits at 100.
    m_position = std::clamp(position, 0, 32767);
    const QSignalBlocker blocker(this);
    setValue(std::clamp(position, minimum(), maximum()));
}

void SliderBar::onUserAction(int action) {
    if (action == QAbstractSlider::SliderNoAction) return;
    // The thumb has already moved when the action is reported; the value follows after.
    m_position = sliderPosition();
    emit positionChangedEvent();
}

}  // namespace qc
