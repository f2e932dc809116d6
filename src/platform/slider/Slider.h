#pragma once
// The effect and volume slider: a horizontal slider from 0 to a maximum whose value is read and written
// as decimal text. Text that is no number keeps the value. GUI thread.

#include <QSlider>
#include <QString>

namespace slider {

class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(int maximum, int value, QWidget* parent = nullptr);

    QString Value() const { return QString::number(value()); }
    void setValueText(const QString& text);
};

} // namespace slider
