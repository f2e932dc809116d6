#pragma once
// How the CD burner has its songs converted to WAV files: through the player window's recorder, one at a
// time. A test hands the window a converter of its own. GUI thread.

#include <QObject>
#include <QPointer>
#include <QString>

namespace recorder {
class ActiveSoundRecorder;
}

namespace cdburner {

class BurnConversions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts converting `input` to the WAV `output` (the input's own rate and channels); Finished follows,
    // never inside the call, also when the conversion could not start.
    virtual void Start(const QString& output, const QString& input) = 0;
    // Stops the running conversion; no Finished follows for it.
    virtual void Stop() = 0;

signals:
    void Finished();
};

// The player's recorder: EncodeFormat 1 (WAV) and ConvertFileKeepFormat; its ConvertDone is Finished.
class RecorderConversions final : public BurnConversions {
    Q_OBJECT
public:
    explicit RecorderConversions(recorder::ActiveSoundRecorder* recorder, QObject* parent = nullptr);

    void Start(const QString& output, const QString& input) override;
    void Stop() override;

private:
    QPointer<recorder::ActiveSoundRecorder> m_recorder;
    bool m_running = false;
};

} // namespace cdburner
