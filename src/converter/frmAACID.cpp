/*
 * A modal form that carries tag fields between the shared edit-tag values and the shared tag
 * component. The constructor builds the controls and ends with Form_Load, which fills them from
 * the edit-tag values, so those values must be set before a dialog is created. OK copies the boxes
 * into both stores. ShowTagEntryFor first loads the edit-tag values from the tag component, while
 * ShowTagEntry starts from whatever they hold.
 */
#include "converter/frmAACID.h"

#include "app/CentredWindow.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "id3component/ID3TagComponent.h"
#include "tags/Genres.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace converter {

using app::SetTwips;

frmAACID::frmAACID(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAACID"));
    setWindowTitle(QStringLiteral("ID3 TAG Info"));
    // Closed through OK or Cancel only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(app::TwipsRect(0, 0, 4905, 4695).size());
    app::CentreWhenShown(this);

    auto* heading = new QLabel(QStringLiteral("Add Tag Info to File"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    SetTwips(heading, 240, 120, 4400, 255);

    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    // Plain text keeps a file name that contains markup characters from being rendered as rich
    // text.
    lblFile->setTextFormat(Qt::PlainText);
    SetTwips(lblFile, 240, 420, 4400, 255);
    double top = 780;
    // Each call adds one captioned row and moves top down by 420 twips, so the order of the calls
    // is the order on the form. Six rows starting at 780 leave top at 3300 for the genre row.
    const auto field = [this, &top](const char* name, const char* label) {
        auto* caption = new QLabel(QLatin1String(label), this);
        SetTwips(caption, 240, top + 45, 1335, 225);
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        SetTwips(box, 1620, top, 3045, 315);
        top += 420;
        return box;
    };
    txtTitle = field("txtTitle", "Track Title");
    txtAlbum = field("txtAlbum", "Album");
    txtArtist = field("txtArtist", "Artist");
    txtComment = field("txtComment", "Comment");
    txtYear = field("txtYear", "Year");
    txtTrack = field("txtTrack", "Track number");
    auto* genreCaption = new QLabel(QStringLiteral("Genre"), this);
    SetTwips(genreCaption, 240, top + 45, 1335, 225);
    cboGenre = new QComboBox(this);
    cboGenre->setObjectName(QStringLiteral("cboGenre"));
    SetTwips(cboGenre, 1620, top, 3045, 315);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    SetTwips(cmdOK, 1620, 3900, 1335, 420);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    SetTwips(cmdCancel, 3330, 3900, 1335, 420);
    connect(cmdOK, &QPushButton::clicked, this, &frmAACID::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAACID::cmdCancel_Click);
    // Runs last because it writes into the boxes created above.
    Form_Load();
}

void frmAACID::Form_Load()
{
    txtTitle->setText(app::EditTagTitle);
    txtAlbum->setText(app::EditTagAlbum);
    txtArtist->setText(app::EditTagArtist);
    txtComment->setText(app::EditTagComment);
    txtYear->setText(app::EditTagYear);
    txtTrack->setText(app::EditTagTrack);
    cboGenre->clear();
    cboGenre->addItems(genres::TagEntryGenres());
    // MatchFixedString ignores case, so "rock" finds "Rock". A genre not in the list gives -1,
    // which leaves the box with no selection.
    cboGenre->setCurrentIndex(cboGenre->findText(app::EditTagGenre, Qt::MatchFixedString));
}

// Shortens the name in the middle, so its beginning and its extension stay readable, and puts the
// full name in the tooltip. The label's width must already be set, as the constructor does.
void frmAACID::ShowFile(const QString& fileName)
{
    lblFile->setText(lblFile->fontMetrics().elidedText(fileName, Qt::ElideMiddle, lblFile->width()));
    lblFile->setToolTip(fileName);
}

void frmAACID::cmdOK_Click()
{
    id3component::ID3TagComponent& tag = id3component::TagComponent();
    tag.Album = txtAlbum->text();
    tag.Artist = txtArtist->text();
    tag.Comment = txtComment->text();
    // The index is the position in the list from TagEntryGenres, so it depends on the order of
    // that list.
    tag.GenreIndex = cboGenre->currentIndex();
    // The genre text goes with its number, so that a reader preferring the text sees the choice too.
    tag.Genre = cboGenre->currentText();
    tag.Title = txtTitle->text();
    bool ok = false;
    const int track = txtTrack->text().trimmed().toInt(&ok);
    // The track must fit a signed 16-bit range. Text that is no number, such as "4/12", or a
    // number such as 40000 leaves the component's track as it was, while the edit-tag value below
    // still takes the text as typed.
    if (ok && track >= -32768 && track <= 32767)
        tag.Track = track;
    // toLong sets ok afresh, so a rejected track does not keep a valid year from being stored.
    const long year = txtYear->text().trimmed().toLong(&ok);
    if (ok)
        tag.Year = year;
    app::EditTagAlbum = txtAlbum->text();
    app::EditTagArtist = txtArtist->text();
    app::EditTagComment = txtComment->text();
    app::EditTagGenre = cboGenre->currentText();
    app::EditTagTitle = txtTitle->text();
    app::EditTagTrack = txtTrack->text();
    app::EditTagYear = txtYear->text();
    accept();
}

// The edit-tag values keep what they held when the dialog opened, including those ShowTagEntryFor
// loaded from the component.
void frmAACID::cmdCancel_Click()
{
    reject();
}

void ShowTagEntry(QWidget* over)
{
    frmAACID dialog(over);
    dialog.exec();
}

void ShowTagEntryFor(QWidget* over, const QString& fileName)
{
    const id3component::ID3TagComponent& tag = id3component::TagComponent();
    app::EditTagTitle = tag.Title;
    app::EditTagAlbum = tag.Album;
    app::EditTagArtist = tag.Artist;
    app::EditTagComment = tag.Comment;
    // A year or track of 0 or less means none here and shows as an empty box instead of "0".
    app::EditTagYear = tag.Year > 0 ? QString::number(tag.Year) : QString();
    app::EditTagTrack = tag.Track > 0 ? QString::number(tag.Track) : QString();
    app::EditTagGenre = tag.Genre;
    // Created only after the values above are set, since its constructor reads them; built
    // earlier, it would show those of the previous file.
    frmAACID dialog(over);
    dialog.ShowFile(QDir::toNativeSeparators(fileName));
    dialog.exec();
}

} // namespace converter
