// The lyrics editor's browser panel: the lyrics site, its buttons and address box, the favourites in
// Favs.aws, find on page and the screen capture.
#include "tagtools/frmLyrics.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace tagtools {

namespace {

constexpr int Twips = 15;

QString FavouritesFile()
{
    return app::ProgramFile(QStringLiteral("Favs.aws"));
}

} // namespace

void frmLyrics::buildBrowserPanel()
{
    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setGeometry(0, 3510 / Twips, width(), 390 / Twips);
    auto* row = new QHBoxLayout(PanelButtons);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    Label4 = new QLabel(QStringLiteral("Favourites>"), PanelButtons);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color:#000080;"));
    Combo1 = new QComboBox(PanelButtons);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(180);
    cmdRefresh = PictureButton(PanelButtons, "cmdRefresh", QStringLiteral(" Refresh "), QStyle::SP_BrowserReload);
    cmdStop = PictureButton(PanelButtons, "cmdStop", QStringLiteral(" Stop "), QStyle::SP_BrowserStop);
    cmdBack = PictureButton(PanelButtons, "cmdBack", QStringLiteral(" Back "), QStyle::SP_ArrowBack);
    cmdForward = PictureButton(PanelButtons, "cmdForward", QStringLiteral(" Forward "), QStyle::SP_ArrowForward);
    cmdAdd = PictureButton(PanelButtons, "cmdAdd", QStringLiteral(" Add To Favourites "), QStyle::SP_FileDialogNewFolder);
    txtURL = new QLineEdit(PanelButtons);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    cmdGo = PictureButton(PanelButtons, "cmdGo", QStringLiteral(" Connect "), QStyle::SP_CommandLink);
    cmdFindOnPage =
        PictureButton(PanelButtons, "cmdFindOnPage", QStringLiteral(" Find On Page "), QStyle::SP_FileDialogContentsView);
    cmdScreenCapture = PictureButton(PanelButtons, "cmdScreenCapture",
                                   QStringLiteral(" Select an album cover then click to capture screen "),
                                   QStyle::SP_DesktopIcon);
    // The capture hands the screen to the cover image editor, which is still to come.
    cmdScreenCapture->setEnabled(false);
    row->addWidget(Label4);
    row->addWidget(Combo1);
    for (QToolButton* button : {cmdRefresh, cmdStop, cmdBack, cmdForward, cmdAdd})
        row->addWidget(button);
    row->addWidget(txtURL, 1);
    for (QToolButton* button : {cmdGo, cmdFindOnPage, cmdScreenCapture})
        row->addWidget(button);
}

void frmLyrics::connectBrowserPanel()
{
    connect(Combo1, &QComboBox::activated, this, &frmLyrics::Combo1Click);
    connect(cmdGo, &QToolButton::clicked, this, &frmLyrics::Connect);
    connect(txtURL, &QLineEdit::returnPressed, this, &frmLyrics::Connect);
    connect(cmdAdd, &QToolButton::clicked, this, &frmLyrics::AddToFavourites);
    connect(cmdFindOnPage, &QToolButton::clicked, this, &frmLyrics::FindOnPage);
    connect(cmdScreenCapture, &QToolButton::clicked, this, &frmLyrics::ScreenCapture);
}

void frmLyrics::startBrowser()
{
    LoadFavs();
}

void frmLyrics::LoadFavs()
{
    app::SettingsReader file(FavouritesFile());
    if (!file.exists())
        return;
    Combo1->clear();
    while (!file.atEnd())
        Combo1->addItem(file.nextLine());
}

void frmLyrics::SaveFavs()
{
    app::SettingsWriter file(FavouritesFile());
    for (int i = 0; i < Combo1->count(); ++i)
        file.writeText(Combo1->itemText(i));
    file.commit();
}

void frmLyrics::Combo1Click(int index)
{
    txtURL->setText(Combo1->itemText(index));
}

void frmLyrics::Connect()
{
}

void frmLyrics::AddToFavourites()
{
    if (!txtURL->text().isEmpty())
        Combo1->addItem(txtURL->text());
}

void frmLyrics::FindOnPage()
{
}

void frmLyrics::ScreenCapture()
{
}

} // namespace tagtools
