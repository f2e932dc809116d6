#pragma once
// One rip: sets up the chosen encoder from the control's settings, opens the track, pulls PCM through
// the preparator and encodes it one buffer per event-loop turn, and ends with exactly one of Done,
// Stoped or Error. GUI thread only.

#include <QObject>
#include <QTimer>

#include <vector>

namespace quillon {

class IEncoder;
class cQuillon;

class RipJob : public QObject {
    Q_OBJECT
public:
    explicit RipJob(cQuillon& control);

    // Steps up to the first buffer; the loop goes on from the event loop.
    void Start();
    bool Running() const { return m_running; }

private:
    void Turn();
    // Closes the preparator, the stream and the encoder; raises what the encoder's finish raises.
    void Close();
    // The same on a path that already ends with Error: what the close raises is not reported twice.
    void CloseAfterFailure();
    void Fail(int number, const QString& description);
    void Finish();
    bool SetUpEncoder();

    cQuillon& m_control;
    IEncoder* m_encoder = nullptr;
    std::vector<uint8_t> m_buffer;
    QTimer m_turn;
    bool m_running = false;
};

} // namespace quillon
