#include "cdburner/BurnConversions.h"

#include "app/SharedState.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QTimer>

namespace cdburner {

RecorderConversions::RecorderConversions(recorder::ActiveSoundRecorder* recorder, QObject* parent)
    : BurnConversions(parent), m_recorder(recorder)
{
    // Connected after the player window's own handler, which has set BurnConvertDone by the time this runs.
    if (m_recorder) {
        connect(m_recorder, &recorder::ActiveSoundRecorder::ConvertDone, this, [this] {
            if (!m_running)
                return;
            m_running = false;
            emit Finished();
        });
    }
}

void RecorderConversions::Start(const QString& output, const QString& input)
{
    if (m_recorder) {
        m_recorder->EncodeFormat = 1;
        m_running = m_recorder->ConvertFileKeepFormat(-1, output, input) == 0;
    }
    if (!m_running) {
        // No conversion-done event comes for a job that did not start (a missing song): it ends here, so
        // the burn goes on with the next song instead of waiting for ever.
        QTimer::singleShot(0, this, [this] {
            app::BurnConvertDone = 100;
            emit Finished();
        });
    }
}

void RecorderConversions::Stop()
{
    m_running = false;
    if (m_recorder)
        m_recorder->ConvertStop();
}

} // namespace cdburner
