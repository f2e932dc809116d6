#pragma once
// Windows metafiles as pictures: WMF drawn by libwmf, EMF turned into SVG by libemf2svg and drawn by QtSvg
// onto white (a metafile has no background of its own). Any thread.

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

// The drawn picture; null when the bytes are no metafile or cannot be drawn.
QImage ReadMetafile(const QByteArray& bytes);

} // namespace pictureviewer
