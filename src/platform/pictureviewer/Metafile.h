#pragma once
// Windows metafiles as pictures: WMF drawn by libwmf (in a process of its own, within a time limit), EMF
// turned into SVG by libemf2svg and drawn by QtSvg onto white (a metafile has no background of its own).
// Any thread.

#include <QByteArray>
#include <QImage>

namespace pictureviewer {

// The longest side a drawn metafile gets, whatever size it claims.
constexpr int MaxMetafileSide = 4096;

enum class MetafileKind { None, Wmf, Emf };
// What the first bytes say: a placeable or plain WMF header, or an EMF header record.
MetafileKind DetectMetafile(const QByteArray& bytes);

// libemf2svg trusts the sizes and offsets inside the records: true only for an EMF whose records tile it
// exactly, from its header record to its end-of-file record, and whose header points only inside itself.
bool EmfFramingSound(const QByteArray& bytes);

// libwmf trusts the sizes in the header and draws a pen by stamping it at every point of a line: true only for
// a WMF whose records reach an end-of-file record, whose header claims no record larger than the file (libwmf
// makes a buffer of that size), and whose pens are no wider than its frame, where it has one (a negative
// width, read as a huge one, refuses it).
bool WmfFramingSound(const QByteArray& bytes);

// How long a metafile may take to draw.
constexpr int MetafileTimeLimitMs = 1000;

// The drawn picture; null when the bytes are no metafile, cannot be drawn, or take longer than the limit.
QImage ReadMetafile(const QByteArray& bytes, int timeLimitMs = MetafileTimeLimitMs);

} // namespace pictureviewer
