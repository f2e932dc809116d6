/*
 * Lets the user pick a folder through a drive box and a folder list, optionally creating a
 * subfolder, and stores the pick in shared player state on OK. The folder list holds the current
 * path: a drive choice moves it, and its path changes move the drive box. SetDirForMusicFolder
 * decides which folder is shown first and which settings OK writes. Form_Load must run before the
 * dialog is shown, as ShowSetDir does. Cancel stores no folder, but a subfolder already created
 * stays on disk.
 */
#include "converter/frmSetDir.h"

#include "converter/OutputFolders.h"

#include "app/CentredWindow.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "filepick/DriveList.h"
#include "filepick/FolderList.h"
#include "player/dialogs/frmMessage.h"
#include "player/state/PlayerState.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace converter {

using app::SetTwips;

frmSetDir::frmSetDir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetDir"));
    setWindowTitle(QStringLiteral("Select folder for converted files"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(app::TwipsRect(0, 0, 6630, 5025).size());
    app::CentreWhenShown(this);

    Drive1 = new DriveList(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    SetTwips(Drive1, 210, 135, 6150, 315);
    Label6 = new QLabel(QStringLiteral("Double click to change folder"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    SetTwips(Label6, 195, 555, 4000, 210);
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    SetTwips(Dir1, 195, 780, 6195, 3240);
    // This is the fallback that remains when Form_Load finds no folder to open or the list refuses
    // it.
    Dir1->setPath(QDir::homePath());
    lblFolder = new QLabel(QStringLiteral("If you create a new folder it will be added to the current folder above. "
                                          "Double click a folder to make it the current folder."),
                           this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setAlignment(Qt::AlignCenter);
    lblFolder->setWordWrap(true);
    // The design's label runs under the buttons; here it ends above them.
    SetTwips(lblFolder, 195, 4065, 6150, 450);

    const auto button = [this](const char* name, const char* text, double left, double width) {
        auto* control = new QPushButton(QLatin1String(text), this);
        control->setObjectName(QLatin1String(name));
        SetTwips(control, left, 4560, width, 360);
        // Buttons in a dialog are auto-default, so Enter could press one while the user is working
        // in the lists.
        control->setAutoDefault(false);
        return control;
    };
    cmdOK = button("cmdOK", "OK", 105, 645);
    cmdCancel = button("cmdCancel", "Cancel", 870, 645);
    cmdCreateDir = button("cmdCreateDir", "Create New Folder", 2190, 2115);

    connect(Drive1, &DriveList::driveChosen, this, &frmSetDir::Drive1_Change);
    connect(Dir1, &FolderList::pathChanged, Drive1, &DriveList::showDriveOf);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetDir::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetDir::cmdCancel_Click);
    connect(cmdCreateDir, &QPushButton::clicked, this, &frmSetDir::cmdCreateDir_Click);
}

// In music folder mode the default music folder is opened; otherwise the output folder, if one is
// set.
void frmSetDir::Form_Load()
{
    // A folder that does not exist is not opened: the list keeps its initial folder.
    if (player::SetDirForMusicFolder == 1)
        Dir1->setPath(player::DefaultMusicFolder);
    else if (!player::OutputFolder.isEmpty())
        Dir1->setPath(player::OutputFolder);
    // The drive box is set explicitly because the path may not have changed above, in which case
    // no signal can be counted on to do it.
    Drive1->showDriveOf(Dir1->path());
}

void frmSetDir::Drive1_Change(const QString& root)
{
    // If the drive's root cannot be opened the list stays put, and the drive box is turned back to
    // match it.
    if (!Dir1->setPath(root))
        Drive1->showDriveOf(Dir1->path());
}

void frmSetDir::cmdCreateDir_Click()
{
    // The path with forward slashes is used for the work; the native form is only for display.
    const QString current = Dir1->path();
    const QString shown = QDir::toNativeSeparators(current);
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("InputBox"));
    ask.setWindowTitle(QStringLiteral("Add folder to ") + shown);
    ask.setLabelText(QStringLiteral("Enter name of new folder. This will be added to the current folder - ") + shown);
    // The proposal may be empty, which leaves the box blank; accepting it blank ends the routine
    // below without creating anything.
    ask.setTextValue(ProposedFolderName());
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString name = ask.textValue();
    if (name.isEmpty())
        return;
    // A root already ends in its separator.
    const QString path = current.endsWith(QLatin1Char('/')) ? current + name : current + QLatin1Char('/') + name;
    // The joined path serves only this question; the creation below takes the parent and the name
    // separately so that the name can be checked.
    player::Message(QStringLiteral("New Folder"), QStringLiteral("Create folder - ") + QDir::toNativeSeparators(path),
                    1, this);
    // Only the answer 0 goes on to create the folder.
    if (player::MessageAnswer != 0)
        return;
    // A name that is not one folder name (a separator would make nested folders) creates nothing, silently.
    QString created;
    // The new folder becomes the current one in the list, but the output folder changes only when
    // OK is pressed.
    if (CreateChildFolder(current, name, &created))
        Dir1->setPath(created);
}

void frmSetDir::cmdOK_Click()
{
    const QString chosen = Dir1->path();
    // In music folder mode the choice becomes the start, default music and output folder together,
    // and the flag is cleared so that the next opening deals with the output folder alone.
    // Otherwise the start and music folders keep their values.
    if (player::SetDirForMusicFolder == 1) {
        app::StartFolder = chosen;
        player::DefaultMusicFolder = chosen;
        player::OutputFolder = chosen;
        player::ChosenOutputFolder = player::OutputFolder;
        player::SetDirForMusicFolder = 0;
    } else {
        player::OutputFolder = chosen;
        player::ChosenOutputFolder = player::OutputFolder;
    }
    accept();
}

void frmSetDir::cmdCancel_Click()
{
    reject();
}

// Proposes "artist - title" while the window named frmRipCD is visible and both texts are known;
// otherwise returns an empty string. Artist "A" and title "B" give "A - B", which then passes
// through SafeNameComponent.
QString ProposedFolderName()
{
    bool cdWindowShown = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The window is found by object name among the top-level widgets, and one visible match is
    // enough; a hidden one does not count.
    for (const QWidget* window : windows)
        cdWindowShown = cdWindowShown || (window->objectName() == QLatin1String("frmRipCD") && window->isVisible());
    if (!cdWindowShown || app::AlbumArtist.isEmpty() || app::AlbumTitle.isEmpty())
        return QString();
    return SafeNameComponent(app::AlbumArtist + QStringLiteral(" - ") + app::AlbumTitle);
}

// Blocks until the dialog closes; the result is left in the player state, not returned. Without a
// window to sit over, the active one becomes the parent, and if there is none the dialog has no
// parent.
void ShowSetDir(QWidget* over)
{
    frmSetDir dialog(over ? over : QApplication::activeWindow());
    dialog.Form_Load();
    dialog.exec();
}

} // namespace converter
