/*
 * Asks for the descriptive fields of the complete file and hands them over through program-wide
 * values. The constructor places the controls at fixed positions given in twips and connects the
 * two picture buttons. OK copies the controls into the values, while Cancel and Esc share one path
 * that empties them, so a caller never finds texts of an earlier showing after a cancel.
 */
#include "splitter/frmExportFile.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "splitter/SplitterImage.h"
#include "splitter/SplitterState.h"
#include "tags/Genres.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace splitter {

void InitGenre(QComboBox& box)
{
    box.setEditable(true);
    // Typed text is accepted as a value but not added to the list.
    box.setInsertPolicy(QComboBox::NoInsert);
    box.addItems(genres::SplitterGenres());
    // Filling an empty box selects its first entry, so the selection and the edit text are cleared
    // to start without a genre.
    box.setCurrentIndex(-1);
    box.setEditText(QString());
}

namespace {

QLineEdit* Field(QWidget* parent, const char* name, const QString& caption, double left, double top, double width)
{
    auto* label = new QLabel(caption, parent);
    // The caption takes 225 twips and the edit the 315 below it. A field at top 60 therefore ends
    // at 600, and the next one at 660 leaves a gap of 60.
    app::SetTwips(label, left, top, width, 225);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    app::SetTwips(edit, left, top + 225, width, 315);
    return edit;
}

} // namespace

frmExportFile::frmExportFile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportFile"));
    setWindowTitle(QStringLiteral("File Info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(app::Px(5340), app::Px(2310));
    app::CentreWhenShown(this);
    txtSTitle = Field(this, "txtSTitle", QStringLiteral("Title"), 120, 60, 3075);
    txtSAlbum = Field(this, "txtSAlbum", QStringLiteral("Album"), 120, 660, 3075);
    txtSTrack = Field(this, "txtSTrack", QStringLiteral("Track No"), 3315, 60, 1905);
    txtSTrack->setAlignment(Qt::AlignCenter);
    txtSArtist = Field(this, "txtSArtist", QStringLiteral("Artist"), 120, 1260, 3075);
    auto* genreLabel = new QLabel(QStringLiteral("Genre"), this);
    app::SetTwips(genreLabel, 3315, 660, 1905, 225);
    cboGenre = new QComboBox(this);
    cboGenre->setObjectName(QStringLiteral("cboGenre(1)"));
    app::SetTwips(cboGenre, 3315, 885, 1905, 315);
    InitGenre(*cboGenre);
    Image3 = new SplitterImage(this, QStringLiteral("Image3"), Picture::OkButton);
    app::SetTwips(Image3, 3315, 1440, 900, 420);
    Image2 = new SplitterImage(this, QStringLiteral("Image2"), Picture::CancelButton);
    app::SetTwips(Image2, 4320, 1440, 900, 420);
    connect(Image3, &SplitterImage::Click, this, &frmExportFile::Image3_Click);
    connect(Image2, &SplitterImage::Click, this, &frmExportFile::Image2_Click);
}

void frmExportFile::Image3_Click()
{
    CompleteFileTrack = txtSTrack->text();
    CompleteFileAlbum = txtSAlbum->text();
    CompleteFileArtist = txtSArtist->text();
    CompleteFileTitle = txtSTitle->text();
    // The current text is taken rather than the index, so that a typed genre outside the list is
    // kept.
    CompleteFileGenre = cboGenre->currentText();
    accept();
}

void frmExportFile::Image2_Click()
{
    for (QString* field : {&CompleteFileTrack, &CompleteFileAlbum, &CompleteFileArtist, &CompleteFileTitle,
                           &CompleteFileGenre})
        field->clear();
    // Calls the base class directly, because this class's reject() leads back here.
    QDialog::reject();
}

void frmExportFile::reject()
{
    Image2_Click();
}

} // namespace splitter
