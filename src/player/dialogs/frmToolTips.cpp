/*
 * Pages through a fixed set of tip texts. The constructor builds the controls, copies the texts
 * into Tips, sets LastTipIndex and calls Update, which shows text, counter and illustration for
 * TipIndex. Back and Next change only TipIndex, keep it between 0 and LastTipIndex and call Update
 * again. The illustrations are painted anew on each display and are tied to tips by position, so
 * text order and picture numbers belong together.
 */
#include "player/dialogs/frmToolTips.h"

#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPainter.h"
#include "player/skin/SkinPanel.h"

#include <QLabel>
#include <QPainter>

namespace player {

namespace {

// The order matters: illustration() picks its drawings by index, so a tip inserted or moved before
// an illustrated one shifts the pictures to the wrong texts. The texts are read as Latin-1, so
// characters outside that set would come out garbled. Neighbouring literals join into one tip; the
// comma ends it, and leaving one out would merge two tips.
const char* const TipText[] = {
    "Songs saved as Play Lists will load instantly. You can add thousands of songs then save them as a Play "
    "List. The next time you use the program, load the Play List and it will load instantly.",
    "Once you have set the volume to the required level, press the Set Volume button. Now all auto fading will "
    "use this volume level.",
    "If Korvane is set to full screen, more buttons will appear.",
    "During Auto Play, songs play from the list in sequence, to interrupt the sequence with a different song, "
    "just add it to the available deck.",
    "To play a track from CD, insert the audio CD and the CD list window will open. Select a track and add it "
    "to an available deck. With internet connection, track titles will auto fill. The next time you insert the "
    "same CD, titles will fill without internet connection.",
    "When playing a CD, you will see the track loading to memory as it plays, once loaded you can remove the CD "
    "and insert another CD without interrupting the track play back.",
    "If a track is too slow or too fast, adjust it with the speed slider then press Memorise. The next time you "
    "play the song, the slider will adjust to the new speed.",
    "Click on the album cover of the current song to search for Lyrics or the artists official website.",
    "When searching for lyrics you can also get the album cover, use the image copy button and follow "
    "instructions.",
    "To find a sound clip quickly, select Quick Load then keep pressing the first letter of the clip title until "
    "it appears.",
    "Using the Database - to add all songs from the same album to the play list, order the database by album, "
    "select the first song and keep clicking Add To Play List until all songs are added. You can also apply "
    "this to genre, speed etc.",
    "To quickly scan songs in the play list, change the list style to Data.",
    "Improving auto beat matching. Using the offset button, create offset start points where the beat is "
    "strong. Do this for all songs you want to beat match.",
    "Adding, removing sound clips. The sound clips are held in the folder C:\\Program Files\\Korvane. Add or "
    "remove sound clips from this folder then restart the program. Sound clips are in MP3 format.",
    "Using the database to add songs of similar speed. First add songs using 'Add Songs with BPM' to the play "
    "list so the program analyses the speed, then add these songs to the database, and now order the database "
    "by speed.",
    "Equaliser - if you select custom, any changes you make to the settings will be remembered.",
    "Searching the play list  - select the search field - Title, Album, Artist. Repeatedly pressing search will "
    "move down the list finding more results until you clear the search text.",
    "Move a song in the play list - Change the list style to Data, right click on a song, then right click on "
    "the new position in the list.",
    "Manual beat matching - select the Show Beats window, when you start a second song, you can nudge the song "
    "until the beats align with the playing song, then fade in.",
};
// Counted from the array, so the last index and the counter follow when a tip is added or removed.
constexpr int TipCount = sizeof(TipText) / sizeof(TipText[0]);

// In pixels. The coordinates in illustration() are written for this size, so changing it alone
// would crop the drawings or leave them off centre.
const QSize IllustrationSize(150, 60);

// Paints the key first and the word over it. The painter keeps the changed font and pen
// afterwards, so a caller that draws more text has to set its own.
void paintKey(QPainter& p, const QRectF& r, const QString& word)
{
    PaintSkinPicture(p, r, 129);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(skin::Text);
    p.drawText(r, Qt::AlignCenter, word);
}

// The illustration of tip `index` (from 0); tips 2, 9, 13 and 17 have one, the others none.
QPixmap illustration(int index)
{
    // This test and the switch below must list the same indexes. An index missing here gets no
    // picture even if it has a case; one listed here without a case would give a transparent
    // picture that is not null, so Update would not see it as absent.
    if (index != 1 && index != 8 && index != 12 && index != 16)
        return QPixmap();
    QPixmap picture(IllustrationSize);
    // A new pixmap has undefined content, so it is cleared first; transparent lets the window's
    // background show around the drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1: // a volume knob on its track and the Set Volume key
        PaintSkinPanel(p, QRectF(4, 22, 80, 15), PanelLook::Groove);
        PaintSkinPicture(p, QRectF(40, 25, 19, 9), 66);
        paintKey(p, QRectF(92, 16, 54, 28), QStringLiteral("Set"));
        break;
    case 8: // the image copy button beside a cover
        PaintNoCover(p, QRectF(10, 4, 52, 52));
        PaintSkinPicture(p, QRectF(80, 8, 44, 44), 71);
        break;
    case 12: // the offset-play key and its lit offset light
        PaintSkinPicture(p, QRectF(30, 6, 48, 48), 5);
        PaintSkinPicture(p, QRectF(92, 22, 16, 16), 116);
        break;
    // The braces are needed because font is initialised inside this case, and C++ does not allow
    // the jump to default to pass over that.
    case 16: { // the search field with its three choices
        PaintSkinPanel(p, QRectF(2, 6, 146, 22), PanelLook::Screen);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(skin::DimText);
        p.drawText(QRectF(8, 6, 140, 22), Qt::AlignVCenter, QStringLiteral("Search..."));
        p.setPen(skin::Text);
        p.drawText(QRectF(2, 34, 146, 22), Qt::AlignCenter, QStringLiteral("Title  Album  Artist"));
        break;
    }
    default:
        break;
    }
    return picture;
}

} // namespace

frmToolTips::frmToolTips(QWidget* parent)
    : PlayerDialog(parent, QStringLiteral("frmToolTips"), QStringLiteral("Tool Tips"), Frame::Titled, 6600, 4350)
{
    PanelTips = MakePanel(this, QStringLiteral("PanelTips"), PanelLook::Screen, 240, 240, 6120, 2040);
    // A child of PanelTips, so the position counts from the panel's corner, not the window's. 180
    // + 5760 = 5940 stays inside the panel's width of 6120, and 120 + 1800 = 1920 inside its
    // height of 2040.
    lblTips = MakeLabel(PanelTips, QStringLiteral("lblTips"), QString(), LabelRole::Value, 180, 120, 5760, 1800);
    lblTips->setWordWrap(true);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = lblTips->font();
    font.setPixelSize(13);
    lblTips->setFont(font);
    imgCur = new QLabel(this);
    imgCur->setObjectName(QStringLiteral("imgCur"));
    // SetTwips takes twips, so the pixel size is converted before it is passed. The left edge of 0
    // is provisional: Update centres the label and keeps the top set here.
    app::SetTwips(imgCur, 0, 2430, app::Tw(IllustrationSize.width()), app::Tw(IllustrationSize.height()));
    lblPos = MakeLabel(this, QStringLiteral("lblPos"), QString(), LabelRole::Display, 240, 3630, 1500, 360);
    btnBack =
        wordButton(QStringLiteral("btnBack"), QStringLiteral("<"), 2640, 3570, 900, 480, QStringLiteral(" Back "));
    Image2 = wordButton(QStringLiteral("Image2"), QStringLiteral(">"), 3660, 3570, 900, 480, QStringLiteral(" Next "));
    btnDone = wordButton(QStringLiteral("btnDone"), QStringLiteral("Done"), 4860, 3570, 1500, 480);
    connect(btnBack, &SkinImage::Click, this, &frmToolTips::btnBack_Click);
    connect(Image2, &SkinImage::Click, this, &frmToolTips::Image2_Click);
    connect(btnDone, &SkinImage::Click, this, &frmToolTips::btnDone_Click);

    // Load.
    LastTipIndex = TipCount - 1;
    Tips = TipTexts();
    Update();
}

QStringList frmToolTips::TipTexts()
{
    QStringList tips;
    for (const char* tip : TipText)
        tips.append(QString::fromLatin1(tip));
    return tips;
}

void frmToolTips::Update()
{
    // value() gives an empty string for an index outside the list, where operator[] would not be
    // allowed. The counter adds 1 on both sides because the indexes start at 0.
    lblTips->setText(Tips.value(TipIndex));
    lblPos->setText(QString::number(TipIndex + 1) + QStringLiteral(" / ") + QString::number(LastTipIndex + 1));
    const QPixmap picture = illustration(TipIndex);
    // Without the clear, the picture of the tip shown before would stay beside a text it does not
    // belong to.
    if (picture.isNull())
        imgCur->clear();
    else
        imgCur->setPixmap(picture);
    // Integer halves of both widths: a window 440 pixels wide and a label of 150 give 220 - 75 =
    // 145 as the left edge.
    imgCur->move(width() / 2 - imgCur->width() / 2, imgCur->y());
}

void frmToolTips::btnBack_Click()
{
    // On the first tip max(0, -1) gives 0, so the tip is simply shown again.
    TipIndex = std::max(0, TipIndex - 1);
    Update();
}

void frmToolTips::Image2_Click()
{
    // On the last tip min(18, 19) stays at 18, so Next does not wrap to the start.
    TipIndex = std::min(LastTipIndex, TipIndex + 1);
    Update();
}

void frmToolTips::btnDone_Click()
{
    // The position is not stored; a newly built window begins at the first tip.
    accept();
}

} // namespace player
