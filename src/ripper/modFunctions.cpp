/*
 * Small stateless helpers for 32-bit shifts, bytes, padding, text cut at a NUL and hexadecimal
 * output.
 */
#include "ripper/modFunctions.h"

#include <cmath>

namespace quillon {

int32_t ShiftLeft(int32_t value, int n)
{
    if (n <= 0)
        return value;
    if (n > 31)
        return 0;
    // Shift counts outside 1 to 31 are handled above, because C++ leaves shifts by 32 or more
    // undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(value) << n);
}

int32_t ShiftRight(int32_t value, int n)
{
    if (n < 1)
        return value;
    if (n > 31)
        return 0;
    // The unsigned cast brings in zeros in place of the sign: -1 shifted by 28 gives 15, not -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value) >> n);
}

int32_t HiByte(int32_t value)
{
    return (value >> 8) & 0xFF;
}

QString ZeroPad(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString HexOfDouble(double value)
{
    // Whole numbers up to 2^64 - 1; beyond that a double has no exact 64-bit pattern.
    if (!std::isfinite(value) || value < 0 || value != std::floor(value) || value >= 18446744073709551616.0)
        return {};
    QString hex = QString::number(static_cast<quint64>(value), 16).toUpper();
    // Two digits stand for each byte, so 4095 becomes "0FFF".
    if (hex.size() % 2)
        hex.prepend(QLatin1Char('0'));
    return hex;
}

} // namespace quillon
