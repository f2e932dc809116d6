#pragma once
// The converter's completion sound: one output device for the window's life, reused by every run, and
// the sound file named by its absolute path. GUI thread; the audio callback only reads the decoded
// samples and an atomic position.

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QTimer;

namespace audio {
class AudioOutput;
}

namespace converter {

class CompletionSound : public QObject {
    Q_OBJECT
public:
    explicit CompletionSound(QObject* parent = nullptr);
    ~CompletionSound() override;

    // Plays the file from its start (a sound still playing is cut). False, silently, when the file is
    // missing or unreadable or no output runs.
    bool Play(const QString& path);
    bool Playing() const;
    // The device opened so far (null before the first sound); one per object.
    const audio::AudioOutput* Device() const { return m_output.get(); }

private:
    void render(float* out, int frames);

    std::vector<float> m_samples; // interleaved stereo at the output's rate
    std::atomic<size_t> m_position{0};
    std::unique_ptr<audio::AudioOutput> m_output;
    QTimer* m_release = nullptr;
};

} // namespace converter
