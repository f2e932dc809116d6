#pragma once
// The burner's image target: an audio disc written as a BIN/CUE image, so that machines without a
// writer burn for real and the CD layer (cddrive/CdDisc.h) reads the result back as a disc.
//
// The image is `cuePath` and a .bin beside it with the same base name: every track is AUDIO in raw
// 2352-byte sectors, track 1 behind the two seconds of silence (INDEX 00) that open every audio disc. An
// image already there is a written disc: it is never overwritten.

#include "burner/CdAudio.h"

#include <QString>
#include <QStringList>

namespace burner {

// The .bin file that goes with a .cue path.
QString ImageBinPath(const QString& cuePath);

// GUI thread: true when neither file of the image exists and the folder is there to write into.
bool ImageTargetBlank(const QString& cuePath);

// Worker thread: writes the image from the files (any format the decoder reads). Neither file appears
// unless the whole image was written. False with `error` set on failure or when status.cancel is set.
bool WriteCdImage(const QString& cuePath, const QStringList& tracks, BurnStatus& status, QString& error);

} // namespace burner
