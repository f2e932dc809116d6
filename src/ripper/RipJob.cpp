/*
 * Drives a rip as a chain of zero-delay timer turns. Start configures the encoder, opens the
 * stream, the preparator and the encoder in that order and arms the timer; Turn moves one buffer
 * from preparator to encoder and arms it again until the source ends, a cancel is seen or
 * something fails. Settings, stream, preparator and encoders belong to the control, and m_encoder
 * only points at the one chosen for this rip. A RuntimeError caught on the way becomes the Error
 * event through Fail.
 */
#include "ripper/RipJob.h"

#include "ripper/EncoderAPE.h"
#include "ripper/EncoderMP3.h"
#include "ripper/EncoderOGG.h"
#include "ripper/EncoderWAV.h"
#include "ripper/EncoderWMA.h"
#include "ripper/PCMPreparator.h"
#include "ripper/RuntimeError.h"
#include "ripper/StreamCDA.h"
#include "ripper/cQuillon.h"

#include <algorithm>
#include <cmath>

namespace quillon {

RipJob::RipJob(cQuillon& control)
    : m_control(control)
{
    // Single shot, so the loop goes on only where Turn arms it again; the interval of 0 lets other
    // pending events run between buffers.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &RipJob::Turn);
}

// Returns false only after Fail has sent the Error event, so Start just leaves.
bool RipJob::SetUpEncoder()
{
    cQuillon& c = m_control;
    switch (c.m_convertTo) {
    case WAV:
        // Zeros are replaced in the control's own settings, so these defaults are still there
        // after the rip.
        if (c.m_wavSampleRate == 0)
            c.m_wavSampleRate = 44100;
        if (c.m_wavBits == 0)
            c.m_wavBits = 16;
        if (c.m_wavChannels == 0)
            c.m_wavChannels = 2;
        c.m_wav->SetFormatX(c.m_wavSampleRate, c.m_wavChannels, c.m_wavBits);
        c.m_wav->SetWriteWAVHeader(c.m_wavHeader);
        m_encoder = c.m_wav.get();
        return true;
    case MP3:
        // A setting of 0 leaves the encoder's own value.
        c.m_mp3->SetVBR(c.m_mp3VBR);
        if (c.m_mp3Bitrate != 0)
            c.m_mp3->SetBitrate(c.m_mp3Bitrate);
        if (c.m_mp3MaxVBR != 0)
            c.m_mp3->SetVBRMaxBitrate(c.m_mp3MaxVBR);
        if (c.m_mp3VBRQuality != 0)
            c.m_mp3->SetVBRQuality(c.m_mp3VBRQuality);
        m_encoder = c.m_mp3.get();
        return true;
    case WMA:
        if (!c.m_wma->SelectFormat(c.m_wmaCodec, c.m_wmaFormat)) {
            Fail(1, QStringLiteral("Can't select WMA format"));
            return false;
        }
        m_encoder = c.m_wma.get();
        return true;
    case OGG:
        c.m_ogg->SetEncoderMode(c.m_oggMode == Bitrate ? 0 : 1);
        // A setting of 128 becomes 128000 here, and a quality of 5 becomes 0.5 below.
        c.m_ogg->SetBitrateNominal(c.m_oggBitrate * 1000);
        c.m_ogg->SetQuality(static_cast<float>(c.m_oggQuality / 10.0));
        m_encoder = c.m_ogg.get();
        return true;
    case APE:
        // 0 to 4 are the library's levels 1000 to 5000; anything else keeps the level.
        if (c.m_apeLevel >= 0 && c.m_apeLevel <= 4)
            c.m_ape->SetCompressionLevel((c.m_apeLevel + 1) * 1000);
        m_encoder = c.m_ape.get();
        return true;
    default:
        Fail(2, QStringLiteral("Doesn't support file format"));
        return false;
    }
}

void RipJob::Start()
{
    cQuillon& c = m_control;
    m_running = true;
    try {
        // Clears a cancel left from before, which would otherwise end this rip after its first
        // buffer.
        c.m_cancel = false;
        if (!c.m_stream || !c.m_preparator) {
            Fail(2, QStringLiteral("Doesn't support file format"));
            return;
        }
        if (!SetUpEncoder())
            return;
        const QString source = StreamCDA::TrackFileName(c.m_stream->DeviceChar(c.m_deviceIndex), c.m_trackNumber);
        m_encoder->SetAlbum(c.m_tagAlbum);
        m_encoder->SetArtist(c.m_tagArtist);
        m_encoder->SetComment(c.m_tagComment);
        m_encoder->SetGenre(c.m_tagGenre);
        m_encoder->SetTitle(c.m_tagTitle);
        m_encoder->SetTrackNr(c.m_tagTrackNumber);
        m_encoder->SetSongYear(c.m_tagSongYear);
        if (c.m_stream->OpenSource(source) != 0) {
            Fail(3, QStringLiteral("Could not open: ") + source);
            return;
        }
        if (!c.m_preparator->InitConversion(*c.m_stream, c, false)) {
            c.m_stream->CloseSource();
            Fail(4, QStringLiteral("Could not init PCMPreparator"));
            return;
        }
        int32_t cbPCMData = 0;
        // 44100 Hz, 2 channels and 16 bits are the CD audio format. Init reports in cbPCMData how
        // many bytes to pass per Encode, and a count of 0 would leave Turn with nothing to pull.
        if (m_encoder->Init(c.m_destination, 44100, 2, 16, cbPCMData) != 0 || cbPCMData <= 0) {
            c.m_preparator->CloseConverter();
            c.m_stream->CloseSource();
            Fail(5, QStringLiteral("Could not init encoder (Track %1)").arg(c.m_trackNumber));
            return;
        }
        m_buffer.assign(static_cast<size_t>(cbPCMData), 0);
    } catch (const RuntimeError& error) {
        c.m_preparator->CloseConverter();
        c.m_stream->CloseSource();
        Fail(error.number, error.description);
        return;
    }
    m_turn.start();
}

void RipJob::Turn()
{
    cQuillon& c = m_control;
    try {
        uint32_t count = 0;
        c.m_preparator->GetSamples(m_buffer.data(), static_cast<uint32_t>(m_buffer.size()), count);
        // Asked before any close, since CloseConverter clears the mark. The last buffer can still
        // hold data, so it is encoded below before Finish.
        const bool ended = c.m_preparator->EndOfStream();
        // A track that could not be read to its end is not a finished rip.
        if (ended && c.m_stream->ReadError()) {
            CloseAfterFailure();
            Fail(ErrorReadFailed, QStringLiteral("Could not read the track (Track %1)").arg(c.m_trackNumber));
            return;
        }
        const int32_t result = count > 0 ? m_encoder->Encode(m_buffer.data(), static_cast<int32_t>(count)) : 0;
        if (result != 0) {
            CloseAfterFailure();
            Fail(ErrorEncodeFailed, QStringLiteral("Could not encode (Track %1)").arg(c.m_trackNumber));
            return;
        }
        // A cancel takes effect here, after the current buffer has been encoded.
        if (ended || c.m_cancel) {
            Finish();
            return;
        }
        const int64_t duration = c.m_stream->Info().Duration();
        // A duration of 0 or less is shown as 100 percent; position 61500 of 246000 gives 0.25 and
        // so 25.
        const double ratio = duration > 0 ? double(c.m_stream->Info().position()) / double(duration) : 1.0;
        emit c.Progress(std::min(100, static_cast<int>(std::nearbyint(ratio * 100.0))));
    } catch (const RuntimeError& error) {
        CloseAfterFailure();
        Fail(error.number, error.description);
        return;
    }
    m_turn.start();
}

// DeInit comes last because it may raise; by then the converter and the stream are closed.
void RipJob::Close()
{
    m_control.m_preparator->CloseConverter();
    m_control.m_stream->CloseSource();
    m_encoder->DeInit();
}

void RipJob::CloseAfterFailure()
{
    try {
        Close();
    } catch (const RuntimeError&) {
        // The job already ends with its own error; the encoder's file is as far as it got.
    }
}

void RipJob::Finish()
{
    // An encoder that cannot finish its file (its tag unwritable, its library incomplete) has not made a
    // finished rip: that ends with Error, never Done.
    try {
        Close();
    } catch (const RuntimeError& error) {
        Fail(error.number, error.description);
        return;
    }
    // Cleared before the event, so a handler that asks Running gets false. A cancel wins over an
    // end of track reached in the same turn.
    m_running = false;
    if (m_control.m_cancel)
        emit m_control.Stoped();
    else
        emit m_control.Done();
}

// Only reports: callers close what they opened beforehand and return without arming the timer.
void RipJob::Fail(int number, const QString& description)
{
    m_running = false;
    emit m_control.Error(number, description);
}

} // namespace quillon
