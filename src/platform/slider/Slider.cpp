/*
 * Text is parsed as a whole number and QSlider bounds it: with a maximum of 100, "150" sets 100
 * and "1.5" changes nothing.
 */
#include "slider/Slider.h"

namespace slider {

Slider::Slider(int maximum, int value, QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, maximum);
    setValue(value);
}

void Slider::setValueText(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        setValue(number);
}

} // namespace slider
