#pragma once
// Runs a function for every event of one object, for the handlers (key press, click) that a control's
// own class does not offer; returning true swallows the event. It lives as long as the object. GUI thread.

#include <QObject>

#include <functional>
#include <utility>

namespace player {

class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent*)>;
    EventHook(QObject* watched, Handler handler) : QObject(watched), m_handler(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_handler(event); }

private:
    Handler m_handler;
};

} // namespace player
