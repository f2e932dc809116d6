#pragma once
// The mixer control: the sound card's master volume through ALSA ("Master" of the default card), as
// 0..100. Open reports the master control through ControlChanged before it returns, so a caller reads the
// identifiers at once. Without a mixer (no card, as in CI) every call is a quiet no-op.
// GUI thread.

#include <QObject>
#include <QString>
#include <QStringList>

struct _snd_mixer;
struct _snd_mixer_elem;

namespace mixer {

// The capture elements of the default card (a sound card's input lines); empty without one.
QStringList CaptureElements();

class BWMixer : public QObject {
    Q_OBJECT
public:
    static constexpr int MasterLineId = 1;
    static constexpr int MasterControlId = 1;

    explicit BWMixer(QObject* parent = nullptr);
    ~BWMixer() override;

    void Open();
    bool isOpen() const { return m_master != nullptr; }
    // The master volume 0..100 when the ids name it; 0 otherwise. `channel` is not used.
    int GetVolume(int& lineId, int& controlId, int channel);
    // Sets the master volume from decimal text 0..100; false when the ids name nothing or there is no mixer.
    bool SetVolume(int& lineId, int& controlId, int channel, const QString& value);

signals:
    // mixer, line type, control name, line id, control id, control type, value
    void ControlChanged(int mixerId, int lineType, const QString& controlName, int lineId, int controlId,
                        int controlType, int value);

private:
    int readMaster() const;

    _snd_mixer* m_handle = nullptr;
    _snd_mixer_elem* m_master = nullptr;
};

} // namespace mixer
