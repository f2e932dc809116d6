#pragma once
// Cover pictures of the CD windows: a downloaded picture read with a memory limit, the test whether it is
// a real cover, and the JPEG files the converter embeds. Any thread.

#include <QImage>
#include <QString>

namespace cdwin {

// Larger pictures than this are refused rather than decoded.
inline constexpr int CoverAllocationLimitMB = 64;

// Reads a picture file; null when it cannot be read or would need more memory than the limit.
QImage LoadCoverPicture(const QString& path);

// A picture counts as a cover when it is more than 40 hundredths of a millimetre high at its own
// resolution (96 dpi when it names none): a one-pixel placeholder does not.
bool IsRealCover(const QImage& picture);

// Writes `picture` as `basePath` + ".jpg", resized to size by size first when size is above 0. The file is
// replaced whole or left as it was. False when nothing was written.
bool SaveCoverJpeg(const QImage& picture, const QString& basePath, int size);

// The base name a save dialog's answer gives: a trailing ".jpg" in any letter case is left off.
QString CoverBaseName(const QString& chosen);

} // namespace cdwin
