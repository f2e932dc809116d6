#include "tags/TagLibFile.h"

#include "tags/M4ATags.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>

namespace tags {

std::unique_ptr<TagLib::File> OpenTagLibFile(const QString& path, const QString& extension)
{
    const QString kind = (extension.isEmpty() ? QFileInfo(path).suffix() : extension).toLower();
    const QByteArray name = QFile::encodeName(path);
    const char* file = name.constData();
    if (kind == QLatin1String("wma") || kind == QLatin1String("asf"))
        return std::make_unique<TagLib::ASF::File>(file, false);
    if (kind == QLatin1String("ogg") || kind == QLatin1String("oga"))
        return std::make_unique<TagLib::Ogg::Vorbis::File>(file, false);
    if (kind == QLatin1String("opus"))
        return std::make_unique<TagLib::Ogg::Opus::File>(file, false);
    if (kind == QLatin1String("flac"))
        return std::make_unique<TagLib::FLAC::File>(file, false);
    if (IsMp4Type(kind.toUpper()))
        return std::make_unique<TagLib::MP4::File>(file, false);
    if (kind == QLatin1String("ape"))
        return std::make_unique<TagLib::APE::File>(file, false);
    if (kind == QLatin1String("wv"))
        return std::make_unique<TagLib::WavPack::File>(file, false);
    if (kind == QLatin1String("mpc"))
        return std::make_unique<TagLib::MPC::File>(file, false);
    if (kind == QLatin1String("wav"))
        return std::make_unique<TagLib::RIFF::WAV::File>(file, false);
    if (kind.startsWith(QLatin1String("aif")))
        return std::make_unique<TagLib::RIFF::AIFF::File>(file, false);
    return nullptr;
}

TagLib::ID3v2::Tag* Id3v2TagOf(TagLib::File& file)
{
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file))
        return wav->ID3v2Tag();
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file))
        return aiff->tag();
    return nullptr;
}

} // namespace tags
