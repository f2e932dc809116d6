// The extract window's settings: the CD database name parts and their sample, the filter boxes, the
// genre list and the more-info window.
#include "cd/frmExtract.h"

#include "cd/ExtractNames.h"
#include "cd/frmMoreInfo.h"
#include "cd/frmRipCD.h"

#include "app/SharedState.h"
#include "tags/Genres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace cdwin {

void frmExtract::showNameParts()
{
    // Part 1 is forced on in the shared array before the boxes are filled, so its box shows ticked
    // whatever was stored. A part shows as ticked when its value is exactly 1.
    app::CDDBFileNameParts[1] = 1;
    for (int i = 0; i < 5; ++i)
        chkCDDBFileName[i]->setChecked(app::CDDBFileNameParts[size_t(i)] == 1);
}

void frmExtract::chkCDDBFileName_Click(int)
{
    // Box 1 is ticked again before the boxes are read, so unticking it has no effect: with boxes 0
    // and 1 on, a click on box 1 still stores 1, 1, 0, 0, 0.
    chkCDDBFileName[1]->setChecked(true);
    for (int i = 0; i < 5; ++i)
        app::CDDBFileNameParts[size_t(i)] = chkCDDBFileName[i]->isChecked() ? 1 : 0;
    DoFileNameSample();
}

void frmExtract::DoFileNameSample()
{
    lblCDDBFileName->clear();
    if (app::TitlesFromCDDB == 1)
        lblCDDBFileName->setText(FileNameSample(app::CDDBFileNameParts));
}

void frmExtract::Filters()
{
    // The loop pairs flags and boxes by position, so this order must match the indexes of
    // chkFilters.
    int* flags[] = {&app::FilterNormalise, &app::FilterAmplify, &app::FilterFadeIn,
                    &app::FilterFadeOut,   &app::FilterCropEnd, &app::FilterCropStart};
    for (int i = 0; i < 6; ++i)
        *flags[i] = chkFilters[i]->isChecked() ? 1 : 0;
}

void frmExtract::CheckFilters()
{
    const bool any = app::FilterNormalise == 1 || app::FilterAmplify == 1 || app::FilterFadeIn == 1 ||
                     app::FilterFadeOut == 1 || app::FilterCropEnd == 1 || app::FilterCropStart == 1;
    lblFilters->setText(any ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void frmExtract::chkFilters_Click(int)
{
    // The flags must be stored first, because CheckFilters() reads them and not the boxes.
    Filters();
    CheckFilters();
}

void frmExtract::InitGenre()
{
    m_genres = genres::ExtractWindowGenres();
    cboGenre->clear();
    cboGenre->addItems(m_genres);
    // Filling an empty combo box selects its first entry; -1 puts it back to no genre chosen.
    cboGenre->setCurrentIndex(-1);
}

void frmExtract::cmdMoreInfo_Click()
{
    MoreInfoPending = true;
    frmMoreInfo moreInfo(m_cd.TrackRows(), this);
    moreInfo.exec();
    Form_Activate();
}

} // namespace cdwin
