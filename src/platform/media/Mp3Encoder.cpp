// MP3 through the LAME library, so that every property of the MP3 settings maps onto the encoder; and the
// ID3v2 tag that MP3 and MP2 outputs carry, made by LAME's tag writer.

#include "media/AudioEncoder.h"
#include "media/EncoderDevice.h"

#include <lame/lame.h>

#include <QIODevice>

#include <vector>

namespace media {

namespace {

// Lets LamePtr release the encoder on each way out, including the early returns of open() and
// Id3v2Tag().
struct LameCloser {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};
using LamePtr = std::unique_ptr<lame_global_flags, LameCloser>;

// UTF-16 with a byte order mark, as LAME's UTF-16 tag calls want it; zero-terminated.
std::vector<unsigned short> Utf16(const QString& text)
{
    // Two places more than the text: the mark in front and the zero at the end. "A" becomes FEFF
    // 0041 0000; characters beyond 16 bits pass as their two surrogate units.
    std::vector<unsigned short> out;
    out.reserve(size_t(text.size()) + 2);
    out.push_back(0xFEFF);
    for (QChar c : text)
        out.push_back(c.unicode());
    out.push_back(0);
    return out;
}

void SetText(lame_global_flags* g, const char* frame, const QString& text)
{
    // An empty value leaves the frame out of the tag instead of writing an empty one.
    if (text.isEmpty())
        return;
    // The temporary vector lives until the call returns, which is long enough because LAME keeps
    // its own copy of the text.
    id3tag_set_textinfo_utf16(g, frame, Utf16(text).data());
}

// Fills LAME's tag fields; true when any was set.
bool ApplyTags(lame_global_flags* g, const TagValues& tags)
{
    if (tags.isEmpty())
        return false;
    // id3tag_init clears the tag settings, so it has to come before the calls that choose the
    // version and set fields.
    id3tag_init(g);
    id3tag_add_v2(g);
    id3tag_v2_only(g);
    SetText(g, "TIT2", tags.Title);
    SetText(g, "TPE1", tags.Artist);
    SetText(g, "TALB", tags.Album);
    SetText(g, "TYER", tags.Year);
    if (!tags.Comment.isEmpty()) {
        // The comment frame has a description besides its text; an empty one still needs its mark
        // and terminating zero.
        const auto desc = Utf16(QString());
        id3tag_set_comment_utf16(g, "eng", desc.data(), Utf16(tags.Comment).data());
    }
    // LAME takes the track as text; 0 or less means no track number and leaves the frame out.
    if (tags.Track > 0)
        id3tag_set_track(g, QByteArray::number(tags.Track).constData());
    const QString genre = tags.GenreText();
    if (!genre.isEmpty())
        SetText(g, "TCON", genre);
    return true;
}

// Copies the settings into LAME's flags. It must run before lame_init_params, which checks them
// and derives the encoder's working state from them.
void ApplyOptions(lame_global_flags* g, const Mp3Options& o)
{
    lame_set_quality(g, o.Quality);
    switch (o.ChannelMode) {
    case 0:
        lame_set_mode(g, MONO);
        break;
    case 1:
        lame_set_mode(g, STEREO);
        break;
    // Mode 3 forces mid/side coding on every frame; the default below leaves LAME to choose
    // between left/right and mid/side.
    case 3:
        lame_set_mode(g, JOINT_STEREO);
        lame_set_force_ms(g, 1);
        break;
    default:
        lame_set_mode(g, JOINT_STEREO);
        break;
    }
    switch (o.VbrMethod) {
    case 0:
        lame_set_VBR(g, vbr_default);
        break;
    case 1:
        lame_set_VBR(g, vbr_rh);
        break;
    case 2:
        lame_set_VBR(g, vbr_mt);
        break;
    case 3:
        lame_set_VBR(g, vbr_mtrh);
        break;
    case 4:
        lame_set_VBR(g, vbr_abr);
        lame_set_VBR_mean_bitrate_kbps(g, o.AbrBitrate);
        break;
    default:
        lame_set_VBR(g, vbr_off);
        break;
    }
    // A negative method means constant bit rate, where Bitrate is the rate itself. With method 4,
    // Bitrate 128 and AbrBitrate 192, LAME aims at an average of 192 and takes 128 as the floor.
    if (o.VbrMethod < 0) {
        lame_set_brate(g, o.Bitrate);
    } else {
        // In VBR and ABR the constant rate is the floor, as MP3 settings objects have always read it.
        lame_set_VBR_quality(g, float(o.VbrQuality));
        lame_set_VBR_min_bitrate_kbps(g, o.Bitrate);
        if (o.MaxVbrBitrate > 0)
            lame_set_VBR_max_bitrate_kbps(g, o.MaxVbrBitrate);
        // Without the hard minimum LAME may go below the floor for digital silence.
        lame_set_VBR_hard_min(g, o.EnforceMinBitrate ? 1 : 0);
    }
    switch (o.AthControl) {
    case 1:
        lame_set_ATHonly(g, 1);
        break;
    case 2:
        lame_set_noATH(g, 1);
        break;
    case 3:
        lame_set_ATHshort(g, 1);
        break;
    default:
        break;
    }
    lame_set_strict_ISO(g, o.StrictIso ? 1 : 0);
    // LAME's switches here and on the next line are negative, so the settings are inverted.
    lame_set_no_short_blocks(g, o.ShortBlocks ? 0 : 1);
    lame_set_disable_reservoir(g, o.BitReservoir ? 0 : 1);
    lame_set_allow_diff_short(g, o.AllowDifferentBlockTypes ? 1 : 0);
    lame_set_error_protection(g, o.CrcProtection ? 1 : 0);
    lame_set_emphasis(g, o.Emphasis);
    // 0 leaves the choice of filter to LAME, any negative value turns the filter off (-1 to LAME),
    // and a positive one is the frequency in Hz. The highpass below follows the same rule; for
    // both widths a negative value keeps LAME's default.
    if (o.LowpassFrequency != 0)
        lame_set_lowpassfreq(g, o.LowpassFrequency < 0 ? -1 : o.LowpassFrequency);
    if (o.LowpassWidth >= 0)
        lame_set_lowpasswidth(g, o.LowpassWidth);
    if (o.HighpassFrequency != 0)
        lame_set_highpassfreq(g, o.HighpassFrequency < 0 ? -1 : o.HighpassFrequency);
    if (o.HighpassWidth >= 0)
        lame_set_highpasswidth(g, o.HighpassWidth);
    lame_set_bWriteVbrTag(g, o.WriteVbrHeader ? 1 : 0);
}

// Encodes float samples to MP3 on a device it does not own, which must stay valid until finish()
// returns. Call open() once, write() as often as needed, then finish(): LAME holds samples back
// between calls, and only the flush brings out the last frames. With the VBR header on, the device
// must be able to seek, as finish() goes back to fill in the first frame.
class Mp3Encoder final : public AudioEncoder {
public:
    Status open(QIODevice* out, const EncodeTarget& target, const TagValues* tags) override
    {
        m_out = out;
        m_channels = target.channels;
        m_lame.reset(lame_init());
        if (!m_lame)
            return Status::failure(Status::Unsupported, QStringLiteral("The MP3 encoder cannot start"));
        lame_global_flags* g = m_lame.get();
        lame_set_in_samplerate(g, target.sampleRate);
        lame_set_out_samplerate(g, target.mp3.SampleRate);
        lame_set_num_channels(g, target.channels);
        // LAME would otherwise put the tag into its own encoded output; open() writes it
        // separately, so that the start of the MP3 frames is known.
        lame_set_write_id3tag_automatic(g, 0);
        ApplyOptions(g, target.mp3);
        const bool tagged = tags && ApplyTags(g, *tags);
        if (lame_init_params(g) < 0)
            return Status::failure(Status::Unsupported, QStringLiteral("The MP3 settings are not usable"));
        if (tagged) {
            const QByteArray tag = Id3Bytes(g);
            if (out->write(tag) != tag.size())
                return WriteFailure(out);
        }
        // Taken after the tag, since finish() puts the VBR header here: with a 300 byte tag on an
        // empty device that is offset 300, not 0.
        m_streamStart = out->pos();
        m_buffer.resize(8192);
        return Status::success();
    }

    Status write(const float* in, qint64 frames) override
    {
        const qint64 chunk = 4096;
        for (qint64 done = 0; done < frames; done += chunk) {
            const int n = int(std::min(chunk, frames - done));
            // LAME's worst case for n samples per channel is 1.25 * n + 7200 bytes. A full chunk
            // of 4096 needs 12320, so the first one grows the buffer from its initial 8192, and
            // the limit on the chunk keeps it from growing further.
            const size_t need = size_t(1.25 * n + 7200);
            if (m_buffer.size() < need)
                m_buffer.resize(need);
            // The samples are interleaved, so a frame takes m_channels floats.
            const float* p = in + done * m_channels;
            // For mono the same pointer serves as left and right. The interleaved call reads two
            // floats per frame, so any other input must be stereo.
            const int bytes =
                m_channels == 1
                    ? lame_encode_buffer_ieee_float(m_lame.get(), p, p, n, m_buffer.data(), int(m_buffer.size()))
                    : lame_encode_buffer_interleaved_ieee_float(m_lame.get(), p, n, m_buffer.data(),
                                                                int(m_buffer.size()));
            if (Status s = put(bytes); !s.ok())
                return s;
        }
        return Status::success();
    }

    Status finish() override
    {
        // The flush needs room for up to 7200 bytes.
        if (m_buffer.size() < 7200)
            m_buffer.resize(7200);
        if (Status s = put(lame_encode_flush(m_lame.get(), m_buffer.data(), int(m_buffer.size()))); !s.ok())
            return s;
        // The VBR header lives in the first frame, which LAME left empty until the stream's end.
        const size_t size = lame_get_lametag_frame(m_lame.get(), m_buffer.data(), m_buffer.size());
        if (size > 0 && lame_get_bWriteVbrTag(m_lame.get())) {
            const qint64 end = m_out->pos();
            // Overwrites the reserved frame in place, then returns to the end so that the device
            // is not left in the middle of the stream.
            if (!m_out->seek(m_streamStart) ||
                m_out->write(reinterpret_cast<const char*>(m_buffer.data()), qint64(size)) != qint64(size) ||
                !m_out->seek(end))
                return WriteFailure(m_out);
        }
        return Status::success();
    }

    static QByteArray Id3Bytes(lame_global_flags* g)
    {
        // The first call, without a buffer, only asks for the size; the second fills the bytes. A
        // size of 0 gives an empty array.
        const size_t size = lame_get_id3v2_tag(g, nullptr, 0);
        QByteArray tag(qsizetype(size), '\0');
        if (size > 0)
            lame_get_id3v2_tag(g, reinterpret_cast<unsigned char*>(tag.data()), size);
        return tag;
    }

private:
    // Writes the first `bytes` bytes of m_buffer, taking LAME's return value as it comes: negative
    // is an error code, and 0 is normal while LAME is still gathering samples for a frame.
    Status put(int bytes)
    {
        if (bytes < 0)
            return Status::failure(Status::Unsupported, QStringLiteral("The MP3 encoder failed (%1)").arg(bytes));
        if (bytes > 0 && m_out->write(reinterpret_cast<const char*>(m_buffer.data()), bytes) != bytes)
            return WriteFailure(m_out);
        return Status::success();
    }

    LamePtr m_lame;
    QIODevice* m_out = nullptr;
    int m_channels = 2;
    qint64 m_streamStart = 0;
    std::vector<unsigned char> m_buffer;
};

} // namespace

std::unique_ptr<AudioEncoder> MakeMp3Encoder()
{
    return std::make_unique<Mp3Encoder>();
}

// Builds the tag with a short-lived encoder that never gets any audio; the rate and channel count
// are there just to let lame_init_params succeed. The result is empty when there are no tags and
// also when LAME fails, so the caller cannot tell the two apart.
QByteArray Id3v2Tag(const TagValues& tags)
{
    LamePtr lame(lame_init());
    if (!lame)
        return {};
    lame_global_flags* g = lame.get();
    lame_set_write_id3tag_automatic(g, 0);
    lame_set_in_samplerate(g, 44100);
    lame_set_num_channels(g, 2);
    if (!ApplyTags(g, tags) || lame_init_params(g) < 0)
        return {};
    return Mp3Encoder::Id3Bytes(g);
}

} // namespace media
