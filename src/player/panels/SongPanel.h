#pragma once
// One graphical song panel of the play list: cover, title, album, artist, tempo, rank and stars of one list
// entry. The window makes seven of them, `PanelSong(0)` to `PanelSong(6)`; their controls carry the design
// names with the panel's index ("Title(3)"). GUI thread.

#include <QColor>
#include <QImage>
#include <QWidget>

class QLabel;

namespace player {

class SkinImage;
class SkinLine;

class SongPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double Height = 1620; // twips
    // Colours of the three value labels.
    static inline const QColor ValueColour{0, 128, 128};
    static inline const QColor SelectedColour{0, 0, 192};

    SongPanel(QWidget* parent, int index);

    int index() const { return m_index; }

    // The cover picture, stretched to its box; the picture itself is kept for the window to copy.
    void setCover(const QImage& picture);
    const QImage& cover() const { return m_cover; }

    // Title, Album and Artist in the value colour or the selected colour.
    void setValueColour(const QColor& colour);
    // The horizontal places that follow the panel's width and the list's width, and the panel's height,
    // at least Height: a panel spread over the list reaches down to the next one (twips).
    void layOut(double panelWidth, double listWidth, double height = Height);

    QWidget* Selected = nullptr; // frame around the cover of the selected panel
    QLabel* AlbumCover = nullptr;
    SkinImage* btnCoverSearch = nullptr;
    QWidget* imgBack = nullptr; // background of the selected panel
    QLabel* Stats = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblAlbum = nullptr;
    QLabel* lblArtist = nullptr;
    QLabel* Title = nullptr;
    QLabel* Album = nullptr;
    QLabel* Artist = nullptr;
    QLabel* ListBPM = nullptr;
    SkinImage* btnGetBPM = nullptr;
    QLabel* ListRanking = nullptr;
    QLabel* Stars = nullptr;
    SkinLine* LineSong = nullptr;

signals:
    // Clicks on the six text labels, and on the background of the selected panel.
    void LabelClick();
    void LabelDblClick();
    void BackClick();
    void BackDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    QImage m_cover;
};

} // namespace player
