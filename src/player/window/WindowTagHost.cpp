/*
 * Stands between the tag readers and the player window. Events of the window's tag object go
 * through the constructor's connections to the readers, which reach the window through the methods
 * here. The switches and pictures are looked up at each call, with no copy kept, so the answers
 * follow the window's current state.
 */
#include "player/window/WindowTagHost.h"

#include "player/panels/LyricsText.h"
#include "player/panels/SongPanel.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPainter.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "tagattr/ID3VX.h"

#include <QPainter>
#include <QTextEdit>

namespace player {

// The window is the Qt parent and deletes this object. The readers receive a reference to this
// host while it is still being constructed.
WindowTagHost::WindowTagHost(frmPlayerMain& window) : QObject(&window), m_window(window), m_readers(*this, window.cTags)
{
    connect(
        window.cTags, &tagattr::ID3VX::ReadTags, this,
        [this](int wIndex, const QString& sName, int wStream, int wLangID, const QString& sType,
               const QString& sValue) { m_readers.cTags_ReadTags(wIndex, sName, wStream, wLangID, sType, sValue); });
    connect(window.cTags, &tagattr::ID3VX::ReadBinaryTags, this,
            [this](int wIndex, int wStreamNum, const QString& name, const QString& file, const QString& mime,
                   const QString& description, int wLangIndex) {
                m_readers.cTags_ReadBinaryTags(wIndex, wStreamNum, name, file, mime, description, wLangIndex);
            });
}

int WindowTagHost::BPMMode() const
{
    // The qualifier is needed: inside this method the bare name means the method itself, not the
    // player's variable.
    return player::BPMMode;
}
int WindowTagHost::DatabaseUpdating() const
{
    return player::DatabaseUpdating;
}
int WindowTagHost::NowPlayingView() const
{
    return player::NowPlayingView;
}
int WindowTagHost::SelectedListRow() const
{
    return m_window.ListSelectedRow();
}

void WindowTagHost::ShowLyrics(const QString& lyrics)
{
    QTextEdit* box = m_window.txtLyrics;
    // The text goes in first because the two calls after it format what the box already holds.
    // Only a LyricsBold of exactly 1 gives bold.
    box->setPlainText(lyrics);
    CentreWholeText(box, box->palette().color(QPalette::Text));
    FormatWholeText(box, LyricsFontSize, LyricsBold == 1);
    m_window.LyricsOn();
}

void WindowTagHost::ClearLyrics()
{
    m_window.txtLyrics->clear();
    m_window.LyricsOff();
}

void WindowTagHost::ShowPanelCover(int panel, const QImage& cover)
{
    // With seven panels, 0 to 6 are accepted and other numbers are ignored. A null cover is passed
    // on too and still hides the search button.
    if (panel < 0 || panel >= static_cast<int>(m_window.SongPanels.size()))
        return;
    m_window.SongPanels[panel]->setCover(cover);
    HideCoverSearch(panel);
}

void WindowTagHost::HideCoverSearch(int panel)
{
    if (panel >= 0 && panel < static_cast<int>(m_window.SongPanels.size()))
        m_window.SongPanels[panel]->btnCoverSearch->hide();
}

void WindowTagHost::ClearAlbumCover()
{
    m_window.imgAlbumCover = QImage();
}
QImage WindowTagHost::CdPicture() const
{
    // QImage shares its pixels until one holder changes them, so returning by value is cheap and
    // leaves the window's picture untouched by callers.
    return m_window.imgCDB;
}
QImage WindowTagHost::NoCoverPicture() const
{
    return m_window.imgNoImage;
}

QImage WindowTagHost::DrawNoCover(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before painting. The side must be
    // positive, as 0 would give a null image.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintNoCover(painter, QRectF(0, 0, side, side));
    return image;
}

} // namespace player
