#pragma once
// UTF-8 text carried in byte strings (one byte per element), as replies and tag frames hold it.
// Pure functions; any thread.

#include <QByteArray>
#include <QString>

namespace modUTF8 {

// Decodes UTF-8 bytes into text without validating continuation bytes. A lone byte below 192 stands
// for itself; 2-, 3- and 4-byte sequences are decoded by their lead byte (4-byte ones into a surrogate
// pair). A sequence cut short by the end stops the decoding: the text decoded so far is the result.
// Lead bytes 248-255 and 4-byte values past U+10FFFF give U+FFFD.
QString UTF8Decode(const QByteArray& bytes);

// Encodes text as UTF-8 bytes: one to three bytes per code unit, a surrogate pair as one 4-byte sequence.
// A lone surrogate half keeps its 3-byte form, which UTF8Decode reads back unchanged.
QByteArray UTF8Encode(const QString& text);

} // namespace modUTF8
