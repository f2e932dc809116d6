#pragma once
// Text rules of the original runtime that stored files and shown texts depend on.
// Pure functions; any thread.

#include <QString>
#include <QtGlobal>

namespace app {

// The longest leading number of the text, blanks (space, tab, CR, LF) ignored anywhere; "&H" and "&O"
// prefixes give hex and octal; no number gives 0. "  12 34abc" -> 1234, "1.5e2x" -> 150, "&HFF" -> 255.
double Val(const QString& text);

// Whole number from a fraction, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2),
// clamped to the 64-bit range.
qint64 RoundHalfEven(double value);

// Zero-padded whole number: FormatDigits(7, 3) -> "007"; FormatDigits(1234, 3) -> "1234"; "-07" for -7, 2.
// The value is rounded half to even first.
QString FormatDigits(double value, int digits);

// Fixed decimals with a '.' separator, halves away from zero as the runtime's Format does: (2.25, 1) -> "2.3".
QString FormatFixed(double value, int decimals);

// "hh:mm:ss" and "mm:ss" from whole seconds; negative counts as 0; minutes past 59 roll into hours for
// hh:mm:ss and keep counting for mm:ss ("100:05").
QString FormatHMS(qint64 seconds);
QString FormatMS(qint64 seconds);

// 1-based position of needle in haystack from 1-based start, ignoring case; 0 when absent.
int InStrNoCase(const QString& haystack, const QString& needle, int start = 1);

// The settings-file number form: a blank before a non-negative number and one after any number
// (" 1 ", "-4 ", " .5 ", "-1.25 ").
QString SettingsNumber(qint64 value);
QString SettingsNumber(double value);

// "True" / "False".
QString SettingsBool(bool value);

// Parses a settings-file line as a whole number. Fails (returns false) on text that holds no number.
bool ParseSettingsInt(const QString& line, qint64& out);
// Parses a decimal number; accepts ',' as the decimal separator too.
bool ParseSettingsDouble(const QString& line, double& out);
// "True"/"False" in any case, or a number (non-zero is true).
bool ParseSettingsBool(const QString& line, bool& out);

} // namespace app
