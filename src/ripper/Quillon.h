#pragma once
// What a host hands the library before it uses cQuillon: the disc image that stands for a disc in a
// drive (a BIN/CUE file; the libcdio access method lists it after the real drives) and the web address
// the about window shows. Host's GUI thread.

#include <QString>

namespace quillon {

void SetDiscImage(const QString& cuePath);
QString DiscImage();
void SetAboutAddress(const QString& address);
QString AboutAddress();
// The Monkey's Audio compressor library, by absolute path; APE output needs it.
void SetAPELibrary(const QString& path);
QString APELibrary();

} // namespace quillon
