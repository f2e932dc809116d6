#pragma once
// HTTP status lines and random request identifiers of the online lookup. GUI thread (the generator is shared).

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

namespace modITunesRetrieval {

// The status code of an "HTTP/" reply's first line, and its reason text; 0 and "" when the line is not
// one (no "HTTP/" start, fewer than two blanks, a code that is no whole number).
int ParseStatusLine(const QByteArray& reply, QString& reason);

// `count` upper-case hexadecimal digits drawn from RandomGenerator().
QString RandomHex(int count);

// The generator behind RandomHex, seeded from the clock at first use; tests seed it for repeatable output.
QRandomGenerator& RandomGenerator();

} // namespace modITunesRetrieval
