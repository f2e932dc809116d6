#pragma once
// The splitter's small rules that run without its window: the time text read back, the analysis length
// code, the loaded sound's base name and the progress picture's steps. Pure; any thread.

#include <QString>

namespace splitter {

// Milliseconds of a time text "HH:MM:SS.mmm" read by character position (hours 1-2, minutes 4-5,
// seconds 7-8, milliseconds 10-12). A field that is missing or not a decimal number adds nothing, and
// the sum of the fields read before it stands.
int ToMillisec(const QString& text);

// The analysis detail for a sound of d ms: 106 up to 5 s, 104 up to 10 s, 103 up to 5 minutes, else 102.
int LengthCode(int durationMs);

// The name of a loaded file without its folder and its real extension ("Take.wv" gives "Take").
QString SoundBaseName(const QString& path);

// The progress picture's next left edge (pixels) from the position kept between ticks; `position`
// moves on: 229, 254, ..., 679, 693, then 229 again.
int ProgressStep(int& position);

} // namespace splitter
