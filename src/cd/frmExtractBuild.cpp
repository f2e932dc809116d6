// The extract window's controls at the design's places (twips).
#include "cd/frmExtract.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "filepick/SkinButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>

namespace cdwin {

using app::SetTwips;
using app::TwipsLabel;

namespace {

// Edit lines made here share one height, 315 twips. The parent owns the box, so the window deletes
// it with its other children.
QLineEdit* Box(QWidget* parent, const QString& name, double left, double top, double width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    SetTwips(box, left, top, width, 315);
    return box;
}

SkinButton* ImageButton(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height)
{
    // The button needs its size at construction; it comes from the same twips that place it below.
    // Only the rectangle's size is used, hence the corner at 0, 0.
    auto* button = new SkinButton(caption, app::TwipsRect(0, 0, width, height).size(), SkinButton::Kind::Push, parent);
    button->setObjectName(name);
    SetTwips(button, left, top, width, height);
    return button;
}

// Controls given this frame as parent are placed from its corner, not the window's: the year box
// at 1080, 300 in a frame at 120, 1200 appears at 1200, 1500.
QGroupBox* Frame(QWidget* parent, const QString& name, const QString& title, double left, double top, double width,
                 double height)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    SetTwips(frame, left, top, width, height);
    return frame;
}

} // namespace

// Called from the constructor before CDA exists. The order matters: the size is fixed first
// because the status strip is placed from height(), and the connections come last because the
// helpers create controls they need. Connected earlier, cmdMoreInfo would be null and the box maps
// empty.
void frmExtract::build()
{
    setObjectName(QStringLiteral("frmExtract"));
    setWindowTitle(QStringLiteral("Extract Audio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(app::TwipsRect(0, 0, 9660, 6600).size());
    app::CentreWhenShown(this);

    // Kept in a field because Form_Activate rewrites the caption when an album title is known.
    lblFilename =
        TwipsLabel(this, QStringLiteral("lblFilename"),
                   QStringLiteral("File Name  (e.g. type Track for file names 01Track, 02Track etc.)"), 120, 120, 6720);
    txtFilename = Box(this, QStringLiteral("txtFilename"), 120, 405, 4200);
    TwipsLabel(this, QStringLiteral("Label2"), QStringLiteral("Filters"), 4440, 450, 600);
    lblFilters = TwipsLabel(this, QStringLiteral("lblFilters"), QStringLiteral("OFF"), 5040, 450, 480);
    TwipsLabel(this, QStringLiteral("Label3"), QStringLiteral("Encoding to :"), 120, 840, 1200);
    lblEncType = TwipsLabel(this, QStringLiteral("lblEncType"), QString(), 1320, 840, 3000);
    chkAddCover = new QCheckBox(QStringLiteral("Add Album Cover"), this);
    chkAddCover->setObjectName(QStringLiteral("chkAddCover"));
    SetTwips(chkAddCover, 4440, 840, 2000, 255);
    cmdGo = ImageButton(this, QStringLiteral("cmdGo"), QStringLiteral("Go"), 6900, 240, 1230, 495);
    cmdCancel = ImageButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 8250, 240, 1230, 495);
    buildAlbumFrame();
    buildSettingsFrames();
    buildProgress();
    connect(cmdGo, &QAbstractButton::clicked, this, &frmExtract::cmdGo_Click);
    connect(cmdCancel, &QAbstractButton::clicked, this, &frmExtract::cmdCancel_Click);
    connect(cmdMoreInfo, &QAbstractButton::clicked, this, &frmExtract::cmdMoreInfo_Click);
    // clicked comes from the user, not from setChecked, so ticking boxes in code does not run the
    // handlers. The key is copied into the lambda, since the iterator is gone by the time of a
    // click.
    for (auto it = chkCDDBFileName.cbegin(); it != chkCDDBFileName.cend(); ++it)
        connect(it.value(), &QCheckBox::clicked, this, [this, i = it.key()] { chkCDDBFileName_Click(i); });
    for (auto it = chkFilters.cbegin(); it != chkFilters.cend(); ++it)
        connect(it.value(), &QCheckBox::clicked, this, [this, i = it.key()] { chkFilters_Click(i); });
}

void frmExtract::buildAlbumFrame()
{
    QGroupBox* album = Frame(this, QStringLiteral("Frame1"), QStringLiteral("Album Info ( added to all tracks )"), 120,
                             1200, 5400, 2160);
    TwipsLabel(album, QStringLiteral("Label4"), QStringLiteral("Year"), 120, 330, 900);
    txtYear = Box(album, QStringLiteral("txtYear"), 1080, 300, 900);
    // The limit also cuts text set by code, so a longer album year shows only its first four
    // characters.
    txtYear->setMaxLength(4);
    TwipsLabel(album, QStringLiteral("Label5"), QStringLiteral("Album"), 120, 690, 900);
    txtAlbum = Box(album, QStringLiteral("txtAlbum"), 1080, 660, 4200);
    TwipsLabel(album, QStringLiteral("Label6"), QStringLiteral("Artist"), 120, 1050, 900);
    txtArtist = Box(album, QStringLiteral("txtArtist"), 1080, 1020, 4200);
    TwipsLabel(album, QStringLiteral("Label7"), QStringLiteral("Comment"), 120, 1410, 900);
    txtComment = Box(album, QStringLiteral("txtComment"), 1080, 1380, 4200);
    TwipsLabel(album, QStringLiteral("Label8"), QStringLiteral("Genre"), 2160, 330, 600);
    cboGenre = new QComboBox(album);
    cboGenre->setObjectName(QStringLiteral("cboGenre"));
    // Editable so that a genre missing from the list can still be shown; Form_Activate does this
    // through setEditText.
    cboGenre->setEditable(true);
    // An entry added on Enter could shift the list against m_genres, by whose positions
    // Form_Activate selects a genre.
    cboGenre->setInsertPolicy(QComboBox::NoInsert);
    SetTwips(cboGenre, 2760, 300, 1800, 315);
    cmdMoreInfo = ImageButton(album, QStringLiteral("cmdMoreInfo"), QStringLiteral("More"), 4620, 240, 660, 435);
    cmdMoreInfo->setToolTip(QStringLiteral(" More ID3v2 Information "));
}

void frmExtract::buildSettingsFrames()
{
    QGroupBox* naming =
        Frame(this, QStringLiteral("Frame2"), QStringLiteral("CDDB file naming"), 5640, 1200, 3900, 2160);
    // The order is that of NameParts, so the loop index is the part number. The first and last
    // share a caption: part 0 puts the number in front, part 4 at the end.
    const char* partCaptions[] = {"Track number", "Track title", "Album title", "Artist title", "Track number"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QLatin1String(partCaptions[i]), naming);
        box->setObjectName(QStringLiteral("chkCDDBFileName(%1)").arg(i));
        // Two columns filled row by row: box 3 lands at 2020, 630, and box 4 starts the third row
        // at 120, 960.
        SetTwips(box, 120 + (i % 2) * 1900, 300 + (i / 2) * 330, 1800, 255);
        chkCDDBFileName.insert(i, box);
    }
    lblCDDBFileName = TwipsLabel(naming, QStringLiteral("lblCDDBFileName"), QString(), 120, 1380, 3660, 510);
    lblCDDBFileName->setFrameShape(QFrame::Panel);
    lblCDDBFileName->setFrameShadow(QFrame::Sunken);
    // A name made of all five parts can be wider than the frame, so it wraps.
    lblCDDBFileName->setWordWrap(true);

    QGroupBox* filters = Frame(this, QStringLiteral("Frame3"), QStringLiteral("Filters"), 120, 3420, 9420, 1080);
    // Must stay in the order of the flags in Form_Activate, which ticks box i from flag i.
    const char* filterCaptions[] = {"Normalise",
                                    "Amplify",
                                    "Fade In",
                                    "Fade Out",
                                    "Crop End ( Remove silence from end of audio )",
                                    "Crop Start ( Remove silence from start of audio )"};
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(QLatin1String(filterCaptions[i]), filters);
        box->setObjectName(QStringLiteral("chkFilters(%1)").arg(i));
        // The four short captions two by two, so that the long crop captions fit whole beside them.
        if (i < 4)
            SetTwips(box, 120 + (i % 2) * 1440, 300 + (i / 2) * 330, 1400, 255);
        else
            SetTwips(box, 3060, 300 + (i - 4) * 330, 6240, 255);
        chkFilters.insert(i, box);
    }
}

void frmExtract::buildProgress()
{
    TwipsLabel(this, QStringLiteral("Label9"), QStringLiteral("Track Progress:"), 120, 4620, 1500);
    lblTrackProg = TwipsLabel(this, QStringLiteral("lblTrackProg"), QString(), 1680, 4620, 900);
    prgTrack = new QProgressBar(this);
    prgTrack->setObjectName(QStringLiteral("prgTrack"));
    SetTwips(prgTrack, 120, 4905, 9420, 255);
    TwipsLabel(this, QStringLiteral("Label10"), QStringLiteral("Total Progress:"), 120, 5250, 1500);
    lblTotProg = TwipsLabel(this, QStringLiteral("lblTotProg"), QString(), 1680, 5250, 900);
    prgTotal = new QProgressBar(this);
    prgTotal->setObjectName(QStringLiteral("prgTotal"));
    SetTwips(prgTotal, 120, 5535, 9420, 255);
    // Both bars take percentages; their own text is off because the labels above them carry the
    // number.
    for (QProgressBar* bar : {prgTrack, prgTotal}) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
    }
    sbrTime = new QStatusBar(this);
    sbrTime->setObjectName(QStringLiteral("sbrTime"));
    sbrTime->setSizeGripEnabled(false);
    // RipTrack writes to these panels through setStatus, where 1 means this label and any other
    // number the second.
    m_status1 = new QLabel(sbrTime);
    m_status1->setObjectName(QStringLiteral("Panels(1)"));
    m_status2 = new QLabel(sbrTime);
    m_status2->setObjectName(QStringLiteral("Panels(2)"));
    sbrTime->addWidget(m_status1, 1);
    sbrTime->addWidget(m_status2, 1);
    // A QDialog has no place of its own for a status bar, so the strip is set by hand along the
    // bottom edge; this relies on the window size being final already.
    sbrTime->setGeometry(0, height() - app::Px(345), width(), app::Px(345));
}

} // namespace cdwin
