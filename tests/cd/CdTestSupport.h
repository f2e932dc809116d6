#pragma once
// Helpers of the CD windows' tests: a player window over a BIN/CUE image, and a driver that answers the
// modal windows as they open.

#include "common/Fixtures.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "player/window/frmPlayerMain.h"
#include "ripper/Quillon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace cdtest {

// Answers each modal window as it opens: the next queued action, else OK on a message box and accept
// on any other dialog. Records message boxes as their text and other windows by design name.
class Modals : public QObject {
public:
    using Action = std::function<void(QWidget*)>;
    explicit Modals(QList<Action> actions = {}) : m_actions(std::move(actions))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || window->property("driven").toBool())
                return;
            window->setProperty("driven", true);
            auto* box = qobject_cast<QMessageBox*>(window);
            seen << (box ? box->text() : window->objectName());
            if (!m_actions.isEmpty())
                m_actions.takeFirst()(window);
            else if (box)
                box->button(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok)
                    ->click();
            else if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->accept();
        });
        m_poll.start(5);
    }
    QStringList seen;

private:
    QList<Action> m_actions;
    QTimer m_poll;
};

// Clicks a standard button of the message box that is open.
inline Modals::Action Press(QMessageBox::StandardButton button)
{
    return [button](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            box->button(button)->click();
    };
}

// A player window with the image as the one drive.
struct CdPlayer {
    explicit CdPlayer(const QString& cue)
    {
        qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
        quillon::SetDiscImage(cue);
        window = std::make_unique<player::frmPlayerMain>();
    }
    ~CdPlayer()
    {
        window.reset();
        qunsetenv("KORVANE_CD_IMAGE");
    }
    std::unique_ptr<player::frmPlayerMain> window;
};

// Resets the album data as a fresh program has them.
inline void ResetAlbum()
{
    app::AlbumTitle.clear();
    app::AlbumArtist.clear();
    app::AlbumYear.clear();
    app::AlbumGenre.clear();
    app::AlbumComment.clear();
    app::AlbumTrackTitles.clear();
    app::AlbumTrackArtists.clear();
    app::TitlesFromCDDB = 0;
    app::TrackArtistsSplit = 0;
    app::ExtractCancelled = 0;
    app::SkipRipDone = 0;
    app::QueuedTrackNumbers.fill(0);
    app::RippedTrackFiles.fill(QString());
}

} // namespace cdtest
