/*
 * Sets up, runs and tears down the ripping objects behind the control and answers questions about
 * drives, discs and WMA formats. Init builds the preparator, the CD stream and the encoders; until
 * then the drive members fail through the null m_stream. Rip only starts a timer, whose handler
 * creates the RipJob on first use and starts it, so the work begins from the event loop. The disc
 * queries go through ReadTOC, which asks the stream for a table on each call and hands over
 * ownership. DeInit stops the timer and drops the job before the objects that the job uses.
 */
#include "ripper/cQuillon.h"

#include "ripper/EncoderAPE.h"
#include "ripper/EncoderMP3.h"
#include "ripper/EncoderOGG.h"
#include "ripper/EncoderWAV.h"
#include "ripper/EncoderWMA.h"
#include "ripper/PCMPreparator.h"
#include "ripper/RipJob.h"
#include "ripper/RuntimeError.h"
#include "ripper/StreamCDA.h"
#include "ripper/frmAbout.h"

#include <cmath>

namespace quillon {

// The single-shot timer separates Rip from the start of the job: Rip returns first, and the
// handler runs on a later turn of the event loop.
cQuillon::cQuillon(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The job is made once and started again for later rips; only DeInit or destruction
        // removes it.
        if (!m_job)
            m_job = std::make_unique<RipJob>(*this);
        m_job->Start();
    });
}

// Defined here because the unique_ptr members need the complete encoder, stream and job types to
// delete them. Members go in reverse order of declaration, so the timer and the job end before the
// encoders and the stream.
cQuillon::~cQuillon() = default;

int cQuillon::Init()
{
    try {
        m_preparator = std::make_unique<PCMPreparator>();
        // The candidates are read at this point, so setAccessCandidates has to come before Init to
        // have an effect.
        m_stream = std::make_unique<StreamCDA>(m_candidates);
        m_wav = std::make_unique<EncoderWAV>();
        m_wav->SetWriteWAVHeader(true);
        m_mp3 = std::make_unique<EncoderMP3>();
        // The defaults go through the setters, so the host gets a propertyChanged for each. The
        // values land in the control's own fields, not in the encoder object.
        setMP3_Bitrate(32);
        setMP3_MaxVBR(192);
        setMP3_VBRQuality(3);
        setMP3_VBR(false);
        // The OGG settings start from the encoder's own.
        m_ogg = std::make_unique<EncoderOGG>();
        // The encoder's mode 0 becomes Bitrate (2); every other mode becomes Quality (1).
        setOGG_Mode(m_ogg->EncoderMode() == 0 ? Bitrate : Quality);
        // The encoder's figure is divided by 1000 and rounded: 128000 is stored as 128.
        setOGG_BitrateNominal(static_cast<int>(std::lround(m_ogg->BitrateNominal() / 1000.0)));
        // The encoder's quality is a fraction and the setting is in tenths: 0.5 is stored as 5.
        setOGG_Quality(static_cast<int>(std::lround(m_ogg->Quality() * 10.0)));
        m_ape = std::make_unique<EncoderAPE>();
        setAPE_CompressionLevel(0);
        m_wma = std::make_unique<EncoderWMA>();
    } catch (const RuntimeError& error) {
        // Objects made before the failure stay in place until DeInit or another Init replaces
        // them.
        emit Error(error.number, QStringLiteral("FunInit:") + error.description);
        return error.number;
    }
    return 0;
}

int cQuillon::DeInit()
{
    // A running job holds the objects; it ends first, as after a cancel.
    m_timer.stop();
    m_job.reset();
    m_wav.reset();
    m_mp3.reset();
    m_ogg.reset();
    m_wma.reset();
    try {
        m_ape.reset();
    } catch (const RuntimeError& error) {
        emit Error(error.number, QStringLiteral("FunDeInit:") + error.description);
        m_stream.reset();
        m_preparator.reset();
        return error.number;
    }
    // The stream and the preparator go last. With m_stream null, the drive members report failure
    // again until the next Init.
    m_stream.reset();
    m_preparator.reset();
    return 0;
}

void cQuillon::setDeviceIndex(int v)
{
    // The index is kept even when the selection fails or Init has not run; the host learns of that
    // through Error alone.
    m_deviceIndex = v;
    if (!m_stream || !m_stream->SelectDevice(v))
        emit Error(1, QStringLiteral("Can't select device"));
}

void cQuillon::Rip()
{
    if (m_job && m_job->Running())
        return; // one rip at a time: the next waits for Done, Stoped or Error
    // Starting a timer that is already pending restarts it, so two calls before it fires lead to
    // one start of the job.
    m_timer.start();
}

bool cQuillon::CloseDrive()
{
    return m_stream && m_stream->CloseCD();
}

bool cQuillon::OpenDrive()
{
    return m_stream && m_stream->OpenCD();
}

QStringList cQuillon::GetDevices(bool* ok)
{
    // ok tells a control without Init (false) from a machine with no drives (true and an empty
    // list).
    if (ok)
        *ok = m_stream != nullptr;
    QStringList devices;
    if (!m_stream)
        return devices;
    for (int i = 0; i < m_stream->DeviceCount(); ++i)
        devices << m_stream->DeviceChar(i) + QStringLiteral(": ") + m_stream->DeviceName(i);
    return devices;
}

bool cQuillon::SelectDevice(int deviceIndex)
{
    // Unlike setDeviceIndex, this leaves m_deviceIndex as it was and raises no Error.
    return m_stream && m_stream->SelectDevice(deviceIndex);
}

std::unique_ptr<CDTOC> cQuillon::ReadTOC(bool* ok)
{
    std::unique_ptr<CDTOC> toc = m_stream ? m_stream->toc() : nullptr;
    if (ok)
        *ok = toc != nullptr;
    return toc;
}

int cQuillon::TrackCount(bool* ok)
{
    const std::unique_ptr<CDTOC> toc = ReadTOC(ok);
    // The table's last entry only marks where the last track ends, so 13 entries mean 12 tracks.
    // The 0 for a missing table is told apart by ok.
    return toc ? toc->TrackCount() - 1 : 0;
}

QString cQuillon::TrackLength(int trackIndex, bool* ok)
{
    const std::unique_ptr<CDTOC> toc = ReadTOC(ok);
    // A length needs the following entry's start as well, so the closing entry has none.
    if (!toc || !toc->track(trackIndex) || !toc->track(trackIndex + 1)) {
        if (ok)
            *ok = false;
        return {};
    }
    // Read as a disc address, so the 150 frames before track 1 count: 13500 frames give 03:02.
    int64_t frames = int64_t(toc->track(trackIndex + 1)->StartLBA()) - toc->track(trackIndex)->StartLBA();
    frames += frames < -150 ? 450150 : 150;
    const int64_t minutes = frames / 4500;
    // Frames short of a full second are dropped: a difference of 18200 becomes 18350, which gives
    // 4 minutes and 350 / 75 = 4 seconds, "04:04".
    const int64_t seconds = (frames - minutes * 4500) / 75;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

int cQuillon::TrackType(int trackIndex, bool* ok)
{
    const std::unique_ptr<CDTOC> toc = ReadTOC(ok);
    if (!toc || !toc->track(trackIndex)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return toc->track(trackIndex)->IsAudio() ? 1 : 2;
}

bool cQuillon::IsAudioCD(bool* ok)
{
    const std::unique_ptr<CDTOC> toc = ReadTOC(ok);
    if (!toc)
        return false;
    // One audio track is enough, so a disc that mixes audio and data counts as an audio CD.
    for (int track = 1; track <= toc->TrackCount() - 1; ++track)
        if (toc->track(track)->IsAudio())
            return true;
    return false;
}

QStringList cQuillon::WMACodecs(bool* ok)
{
    if (ok)
        *ok = m_wma != nullptr;
    QStringList codecs;
    // The null test sits in the loop condition, so without Init the list is empty and ok is false.
    for (int i = 0; m_wma && i < m_wma->CodecsCount(); ++i)
        codecs << m_wma->codecname(i);
    return codecs;
}

QStringList cQuillon::WMACodecFormats(int lCodecIndex, bool* ok)
{
    if (ok)
        *ok = m_wma != nullptr;
    QStringList formats;
    for (int i = 0; m_wma && i < m_wma->CodecFormatCount(lCodecIndex); ++i)
        formats << m_wma->CodecFormatName(lCodecIndex, i);
    return formats;
}

void cQuillon::ShowAboutBox()
{
    frmAbout about;
    // exec blocks the caller but runs an event loop of its own, so a pending rip timer can still
    // fire while the window is open.
    about.exec();
}

void cQuillon::Samples(int16_t*, uint32_t, int16_t)
{
}

} // namespace quillon
