#pragma once
// The CD writer control: a list of writers, a compilation of audio tracks, and a burn that reports its
// progress and its end as signals.
//
// Drives: the real writers libburn finds, then the image target when the setting "Burner/ImageFile"
// names a .cue file (CdImageTarget.h): the same steps and events write a BIN/CUE image there.
//
// Threads: every member and signal on the GUI thread. A burn runs on a worker; a timer on the GUI thread
// polls its state into BurnProgress, SessionClosing and then exactly one of BurnFinished or BurnError.

#include "burner/CdAudio.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <thread>

class QTimer;

namespace burner {

class LibburnWriter;

class AudioBurner : public QObject {
    Q_OBJECT
public:
    struct Drive {
        QString Letter; // the writer's device, or "Image" for the image target
        QString Name;   // vendor and product, or the image file
    };

    // How often a running burn's state is read.
    static constexpr int PollMs = 100;

    explicit AudioBurner(QObject* parent = nullptr);
    ~AudioBurner() override; // stops a running burn and waits for its worker

    // Finds the writers and reads the image target's setting. Returns 0.
    int Init();
    const QVector<Drive>& Drives() const { return m_drives; }
    // 0-based, in the order of Drives(); a value out of range selects nothing.
    int DriveIndex() const { return m_driveIndex; }
    void setDriveIndex(int index) { m_driveIndex = index; }

    void NewCompilation();
    // Appends a WAV (any rate, channels and sample size the decoder reads) as the next audio track; it is
    // written as 44.1 kHz 16-bit stereo.
    void AddTrack(const QString& path);
    const QStringList& Tracks() const { return m_tracks; }
    // Starts writing the compilation. The three flags are kept for callers and not used. Returns 0 when
    // nothing can be written: no tracks, no such drive, a busy burner, or no blank disc in the writer
    // (for the image target: the image exists already, or its folder does not).
    int Burn(bool simulate, bool closeDisc, bool ejectAfter);
    bool isBurning() const { return static_cast<bool>(m_worker); }
    // The image file that stands where the selected image target would be written (an earlier burn's
    // .cue or .bin); empty when the target is a writer or the image can be written.
    QString ImageInTheWay() const;
    // Ejects the written disc; the image target has nothing to eject.
    void Eject();

signals:
    // Sectors written and sectors in all; the last report before BurnFinished has done == total.
    void BurnProgress(qint64 done, qint64 total);
    void SessionClosing(int session);
    void BurnFinished();
    void BurnError(const QString& reason);

private:
    void poll();
    void endWorker();

    QVector<Drive> m_drives;
    QStringList m_writerAddresses; // one per real writer, leading Drives()
    QString m_imagePath;           // the image target, empty when none
    int m_driveIndex = 0;
    QStringList m_tracks;

    std::unique_ptr<LibburnWriter> m_writer; // the writer held since the last burn
    std::unique_ptr<BurnStatus> m_status;
    std::unique_ptr<std::thread> m_worker;
    std::atomic<bool> m_workerOk{false};
    QString m_workerError;
    QTimer* m_poll = nullptr;
    qint64 m_reportedDone = -1;
    bool m_closingReported = false;
};

} // namespace burner
