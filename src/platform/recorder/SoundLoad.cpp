// Loading a sound file into the editor: decoded on a worker straight into the editor's blocks, the
// waveform's peaks built from each block while it is still in the cache, the progress reported as it goes.

#include "recorder/SoundLoad.h"

#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundSession.h"

#include "media/AudioDecoder.h"
#include "media/Pcm16Wav.h"
#include "media/WavWriter.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveBlock.h"
#include "wavplayer/WaveformView.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <new>

namespace recorder {

media::Status DecodeSound(const QString& path, int rate, int channels, DecodedSound& out,
                          const std::atomic<bool>& cancel, const std::function<void(int)>& progress,
                          const QString& wavCopy)
{
    out = {};
    // A plain 16-bit WAV at the rate and channels asked for is read as it lies, straight into the blocks:
    // the decoder's frames, without its packets and copies.
    QFile plain(path);
    media::Pcm16WavLayout wav;
    const bool direct = plain.open(QIODevice::ReadOnly) && media::FindPcm16Samples(plain, wav) &&
                        (rate <= 0 || wav.rate == rate) && (channels <= 0 || wav.channels == channels);
    media::AudioDecoder decoder;
    if (!direct)
        if (media::Status s = decoder.open(path, rate, channels, media::AudioDecoder::SampleFormat::Int16); !s.ok())
            return s;
    const int outRate = direct ? wav.rate : decoder.outputRate();
    const int width = direct ? wav.channels : decoder.outputChannels();
    const auto read = [&](int16_t* to, qint64 frames) -> qint64 {
        if (!direct)
            return decoder.read(to, frames);
        const qint64 want = std::min(frames, wav.frames) * width * 2;
        const qint64 bytes = plain.read(reinterpret_cast<char*>(to), want);
        const qint64 got = std::max<qint64>(0, bytes) / (width * 2);
        wav.frames = bytes == want ? wav.frames - got : 0; // a file cut short ends with its last whole frame
        return got;
    };
    media::WavWriter copy;
    if (!wavCopy.isEmpty())
        if (media::Status s = copy.open(wavCopy, outRate, width, 16, savefile::Sync::Skip); !s.ok())
            return s;
    // Whole blocks of whole peak entries, so that the peaks of the blocks laid end to end are the sound's.
    static_assert(wavplayer::WaveSound::BlockFrames % wavplayer::WaveformView::PeakBlock == 0);
    const double expected = direct ? static_cast<double>(wav.frames) : decoder.info().durationSeconds * outRate;
    const wavplayer::BlockPagesAhead ahead; // the blocks' memory is cleared beside the decode
    try {
        out.sound.reset(outRate, width);
        // The container's length is a hint that a damaged file can make anything: room for at most three
        // hours of peaks is set aside, the rest grows as it comes.
        const double entries = std::min(expected, 3.0 * 3600 * outRate) / wavplayer::WaveformView::PeakBlock + 1;
        if (entries > 0)
            out.peaks.reserve(static_cast<size_t>(entries) * static_cast<size_t>(width) * 2);
        int shown = -1;
        for (;;) {
            if (cancel.load(std::memory_order_relaxed))
                return media::Status::failure(media::Status::Cancelled, QStringLiteral("Stopped"));
            const std::span<int16_t> room = out.sound.room(wavplayer::WaveSound::BlockFrames);
            const qint64 got = read(room.data(), static_cast<qint64>(room.size()) / width);
            out.sound.commit(got);
            if (got <= 0)
                break;
            if (!wavCopy.isEmpty())
                if (media::Status s = copy.write(room.data(), got); !s.ok()) {
                    out = {};
                    return s;
                }
            wavplayer::WaveformView::AppendPeaks(room.data(), got, width, out.peaks);
            const int percent =
                expected > 0 ? std::min(99, static_cast<int>(static_cast<double>(out.sound.frames()) * 100 / expected))
                             : 0;
            if (percent != shown && progress) {
                shown = percent;
                progress(percent);
            }
        }
    } catch (const std::bad_alloc&) {
        out = {};
        return media::Status::failure(media::Status::Unsupported,
                                      QStringLiteral("%1 is too long to hold").arg(QDir::toNativeSeparators(path)));
    }
    if (out.sound.frames() == 0)
        return media::Status::failure(
            !direct && decoder.hitDamage() ? media::Status::Damaged : media::Status::NotAudio,
            QStringLiteral("No audio could be read from %1").arg(QDir::toNativeSeparators(path)));
    if (!wavCopy.isEmpty())
        if (media::Status s = copy.finish(); !s.ok()) {
            out = {};
            return s;
        }
    if (progress)
        progress(100);
    return media::Status::success();
}

void SoundSession::startDecode(const QString& path, int inRate, int channels, const QString& wavCopy,
                               std::shared_ptr<SoundSource> source,
                               std::function<void(const media::Status&, std::shared_ptr<DecodedSound>)> decoded)
{
    const std::shared_ptr<std::atomic<bool>> cancel = m_load.restart();
    const quint64 id = m_load.id;
    m_load.thread = std::thread([this, id, cancel, path, inRate, channels, wavCopy, source = std::move(source),
                                 decoded = std::move(decoded)] {
        auto sound = std::make_shared<DecodedSound>();
        media::Status status = DecodeSound(
            path, inRate, channels, *sound, *cancel,
            [this, id](int percent) {
                QMetaObject::invokeMethod(
                    this,
                    [this, id, percent] {
                        if (id == m_load.id)
                            emit owner.LoadProgress(percent);
                    },
                    Qt::QueuedConnection);
            },
            wavCopy);
        // The file's frames are known before its sound counts as loaded, so that an export at once copies them.
        while (status.ok() && source && !source->scanned(std::chrono::milliseconds(20)))
            if (cancel->load())
                status = media::Status::failure(media::Status::Cancelled, QStringLiteral("Stopped"));
        if (status.code == media::Status::Cancelled)
            return;
        if (!status.ok())
            sound.reset();
        QMetaObject::invokeMethod(
            this,
            [this, id, status, sound, decoded] {
                if (id != m_load.id)
                    return;
                m_load.finished();
                decoded(status, sound);
            },
            Qt::QueuedConnection);
    });
}

void SoundSession::startLoad(const QString& path, int inRate, int channels, std::shared_ptr<SoundSource> source,
                             std::function<void(const media::Status&)> done)
{
    startDecode(path, inRate, channels, {}, source,
                [this, source, done = std::move(done)](const media::Status& status,
                                                       const std::shared_ptr<DecodedSound>& sound) {
                    if (sound) {
                        const bool fresh = !hasSound();
                        const int channels = sound->sound.channels();
                        loadOrAppend(std::move(sound->sound), source);
                        // the peaks of a sound taken whole are those of the decode; a join is analysed again
                        if (fresh && player().Channels() == channels) {
                            m_peaks = std::move(sound->peaks);
                            m_peaksCurrent = true;
                        }
                    }
                    done(status);
                });
}

void SoundSession::stopLoad()
{
    m_load.stop();
}

} // namespace recorder
