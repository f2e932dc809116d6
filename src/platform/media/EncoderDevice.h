#pragma once
// Pieces shared by the encoders of this folder. Internal to this folder.

#include "media/AudioEncoder.h"

#include <QIODevice>

namespace media {

inline Status WriteFailure(QIODevice* out)
{
    return Status::failure(Status::IoError, QStringLiteral("Cannot write the output: %1").arg(out->errorString()));
}

std::unique_ptr<AudioEncoder> MakeMp3Encoder();
std::unique_ptr<AudioEncoder> MakeVoxEncoder();
std::unique_ptr<AudioEncoder> MakeFfmpegEncoder();

} // namespace media
