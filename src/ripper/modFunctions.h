#pragma once
// Bit, text and number helpers shared by the CD access classes and the encoders.

#include <QString>

#include <cstdint>

namespace quillon {

// n <= 0: the value; n > 31: 0; else the 32-bit pattern shifted left (bit 31 makes it negative).
int32_t ShiftLeft(int32_t value, int n);
// n < 1: the value; n > 31: 0; else a logical shift of the 32-bit pattern.
int32_t ShiftRight(int32_t value, int n);
int32_t HiByte(int32_t value);
// "0" repeated up to width, then the text (a text already as wide is returned as it is).
QString ZeroPad(const QString& text, int width);
// The text up to its first NUL.
QString CutAtNul(const QString& text);
// Upper-case hexadecimal of a whole number, of even length: 0 gives "00", 256 "0100". Empty for
// negative, fractional or unrepresentable values.
QString HexOfDouble(double value);

} // namespace quillon
