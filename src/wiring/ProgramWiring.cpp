#include "wiring/ProgramWiring.h"

#include "app/Settings.h"
#include "cddrive/CdDisc.h"
#include "cdburner/BurnerHooks.h"
#include "converter/ConverterHooks.h"
#include "converter/frmAACID.h"
#include "converter/frmDialog.h"
#include "converter/frmSetDir.h"
#include "database/DatabaseHooks.h"
#include "editor/EditorState.h"
#include "editor/frmDialog2.h"
#include "filepick/PickerHooks.h"
#include "player/ToolHooks.h"
#include "player/WebPages.h"
#include "player/frmPlayerMain.h"
#include "ripper/Quillon.h"
#include "splitter/SplitterHooks.h"
#include "tagtools/TagToolsHooks.h"
#include "tageditor/TagEditorHooks.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace app {

namespace {

QMessageBox::Icon BoxIcon(filepick::MessageIcon icon)
{
    switch (icon) {
    case filepick::MessageIcon::Information:
        return QMessageBox::Information;
    case filepick::MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case filepick::MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A standard modal box with OK; an empty title is the program's own.
void ShowStandardMessage(QWidget* parent, const QString& text, const QString& title, filepick::MessageIcon icon)
{
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void WireProgram()
{
    filepick::ShowPickerMessage = ShowStandardMessage;
    converter::InstallConverterHooks();
    cdburner::InstallBurnerHooks();
    database::InstallDatabaseHooks();
    // the editor asks the player's recorder what its WMA dialog offers
    player::ShowEditorWindow = [](player::frmPlayerMain& player) {
        editor::ShowEditor(&player, player.ActiveSoundRecorder1);
    };
    editor::ShowTagEntry = converter::ShowTagEntry;
    tagtools::InstallTagToolsHooks();
    tageditor::InstallTagEditorHooks();
    splitter::InstallSplitterHooks();
    splitter::LoadConverterWindow = [](QWidget* owner) {
        converter::LoadConverter(qobject_cast<player::frmPlayerMain*>(owner)).unsetCursor();
    };
    splitter::ShowFolderDialog = [](QWidget* over) { converter::ShowSetDir(over); };
    // The ripping library sees the disc the recorder sees, and its about window shows the maker's site.
    quillon::SetDiscImage(cd::ImagePath());
    quillon::SetAboutAddress(player::BrowserPageAddress(player::MakerHomePage).toString());
    // APE output needs the Monkey's Audio compressor library, which Debian does not carry: its path is a setting.
    quillon::SetAPELibrary(app::Settings().value(QStringLiteral("Quillon/APELibrary")).toString());
}

} // namespace app
