#include "ripper/EncoderMP3.h"

#include "ripper/ID3Writer.h"

#include "savefile/SaveFile.h"

#include <lame/lame.h>

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace quillon {

namespace {

// At low constant rates LAME's own header does not fit in one frame and LAME leaves it out; then a plain
// Info frame (frame and byte counts) at the stream's own rate goes in front of the audio, which starts at
// `audioStart` (after the ID3v2 tag), so players still learn the length. False when the audio does not
// start with a frame or the file cannot be rewritten.
bool PrependInfoFrame(const QString& path, qint64 audioStart, int frames)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray whole = file.readAll();
    file.close();
    const QByteArray head = whole.left(audioStart);
    const QByteArray audio = whole.mid(audioStart);
    const auto* h = reinterpret_cast<const uint8_t*>(audio.constData());
    if (audio.size() < 4 || h[0] != 0xFF || (h[1] & 0xE6) != 0xE2) // MPEG audio, layer III
        return false;
    static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    static const int kbps1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kbps2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    const int version = (h[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int rate = (h[2] >> 2) & 3;
    if (version == 1 || rate == 3)
        return false;
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? kbps1 : kbps2)[h[2] >> 4];
    const bool mono = (h[3] >> 6) == 3;
    const int size = (mpeg1 ? 144 : 72) * kbps * 1000 / rates[version][rate];
    const int sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    if (kbps == 0 || size < 4 + sideInfo + 16)
        return false;
    QByteArray frame(size, '\0');
    frame[0] = static_cast<char>(h[0]);
    frame[1] = static_cast<char>(h[1] | 1); // no CRC
    frame[2] = static_cast<char>(h[2] & ~2); // no padding
    frame[3] = static_cast<char>(h[3]);
    uchar* info = reinterpret_cast<uchar*>(frame.data()) + 4 + sideInfo;
    std::memcpy(info, "Info", 4);
    qToBigEndian<uint32_t>(3, info + 4); // frames and bytes present
    qToBigEndian<uint32_t>(static_cast<uint32_t>(frames), info + 8);
    qToBigEndian<uint32_t>(static_cast<uint32_t>(audio.size() + size), info + 12);
    return savefile::Save(path, head + frame + audio).ok();
}

} // namespace

EncoderMP3::~EncoderMP3()
{
    if (m_lame)
        DeInit();
}

int32_t EncoderMP3::Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels,
                         int16_t srcBitsPerSample, int32_t& cbPCMData)
{
    if (dstFilename.isEmpty() || srcBitsPerSample != 16 || srcChannels < 1 || srcChannels > 2 || srcSampleRate <= 0)
        return 4;
    if (m_lame)
        DeInit();
    m_lame = lame_init();
    if (!m_lame)
        return 4;
    lame_set_in_samplerate(m_lame, srcSampleRate);
    lame_set_num_channels(m_lame, srcChannels);
    lame_set_mode(m_lame, srcChannels == 1 ? MONO : JOINT_STEREO);
    if (m_vbr) {
        lame_set_VBR(m_lame, vbr_mtrh);
        lame_set_VBR_q(m_lame, m_vbrQuality);
        lame_set_VBR_min_bitrate_kbps(m_lame, m_bitrate);
        lame_set_VBR_max_bitrate_kbps(m_lame, m_vbrMax);
    } else {
        lame_set_VBR(m_lame, vbr_off);
        lame_set_brate(m_lame, m_bitrate);
    }
    lame_set_bWriteVbrTag(m_lame, 1);
    lame_set_disable_reservoir(m_lame, 1);
    lame_set_write_id3tag_automatic(m_lame, 0);
    m_file = FileOpen(dstFilename, FileMode::CreateReplace);
    // The ID3v2 tag goes in front of the audio now, with room to spare, so that finishing the file
    // rewrites it in place instead of copying the whole song behind a new one.
    const QByteArray tag = ID3v2Tag(Fields());
    if (m_file.handle < 0 || FileWrite(m_file, tag.constData(), tag.size()) != tag.size()) {
        FileClose(m_file);
        lame_close(m_lame);
        m_lame = nullptr;
        return 1;
    }
    m_audioStart = tag.size();
    if (lame_init_params(m_lame) < 0) {
        lame_close(m_lame);
        m_lame = nullptr;
        FileClose(m_file);
        return 4;
    }
    m_channels = srcChannels;
    m_destination = dstFilename;
    m_writeFailed = false;
    cbPCMData = lame_get_framesize(m_lame) * srcChannels;
    // LAME's bound for the output of n samples per channel: 1.25 n + 7200.
    m_output.assign(static_cast<size_t>(cbPCMData) * 5 / 4 + 7200, 0);
    return 0;
}

bool EncoderMP3::Write(const unsigned char* data, int bytes)
{
    if (bytes > 0 && FileWrite(m_file, data, bytes) != bytes)
        m_writeFailed = true;
    return !m_writeFailed;
}

int32_t EncoderMP3::Encode(const void* pointer, int32_t bytes)
{
    if (!m_lame || bytes < 0)
        return 4;
    const int frames = bytes / 2 / m_channels;
    if (static_cast<size_t>(frames) * 5 / 4 + 7200 > m_output.size())
        m_output.resize(static_cast<size_t>(frames) * 5 / 4 + 7200);
    const int n = lame_encode_buffer_interleaved(m_lame, static_cast<short*>(const_cast<void*>(pointer)), frames,
                                                 m_output.data(), static_cast<int>(m_output.size()));
    if (n < 0)
        return 4;
    return Write(m_output.data(), n) ? 0 : WriteFailed;
}

int32_t EncoderMP3::DeInit()
{
    if (!m_lame)
        return 0;
    const int n = lame_encode_flush(m_lame, m_output.data(), static_cast<int>(m_output.size()));
    if (n > 0)
        Write(m_output.data(), n);
    // The VBR header takes the place LAME left for it in front of the first frame.
    unsigned char header[2880];
    const size_t size = lame_get_lametag_frame(m_lame, header, sizeof header);
    if (size > 0 && size <= sizeof header && FileSeek(m_file, m_audioStart, SeekFrom::Begin) == m_audioStart)
        Write(header, static_cast<int>(size));
    FileClose(m_file);
    if (size == 0)
        PrependInfoFrame(m_destination, m_audioStart, lame_get_frameNum(m_lame));
    lame_close(m_lame);
    m_lame = nullptr;
    // The tags as they stand now: the one in front is replaced in its place.
    const ID3TagFields fields = Fields();
    WriteID3v1Tag(m_destination, fields);
    WriteID3v2Tag(m_destination, fields);
    return 0;
}

ID3TagFields EncoderMP3::Fields() const
{
    ID3TagFields fields;
    fields.Artist = Artist();
    fields.Album = Album();
    fields.Title = Title();
    fields.SongYear = SongYear();
    fields.Genre = Genre();
    fields.Comment = Comment();
    fields.TrackNr = TrackNr();
    return fields;
}

} // namespace quillon
