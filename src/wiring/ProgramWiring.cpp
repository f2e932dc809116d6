#include "wiring/ProgramWiring.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "cd/CdHooks.h"
#include "cd/frmRipCD.h"
#include "cdburner/BurnerHooks.h"
#include "cddrive/CdDisc.h"
#include "converter/ConverterHooks.h"
#include "converter/frmAACID.h"
#include "converter/frmDialog.h"
#include "converter/frmSetDir.h"
#include "database/DatabaseHooks.h"
#include "editor/EditorState.h"
#include "editor/frmDialog2.h"
#include "filepick/PickerHooks.h"
#include "imageeditor/ImageEditorState.h"
#include "imageeditor/frmImageEditor.h"
#include "lookup/AlbumCoverFetch.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/web/WebPages.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/AlbumCoverHook.h"
#include "ripper/Quillon.h"
#include "splitter/SplitterHooks.h"
#include "tageditor/TagEditorHooks.h"
#include "tagtools/TagToolsHooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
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

// The CD windows and the converter window reach each other only through here.
void WireCdPath()
{
    cdwin::InstallCdHooks();
    converter::ShowRipCDWindow = [](QWidget* owner, player::frmPlayerMain* player) {
        if (player)
            cdwin::ShowRipCD(owner, *player);
    };
    cdwin::UpdateConverterSaveLabel = [] {
        if (converter::frmDialog* converter = converter::LoadedConverter())
            converter->UpdateSaveLable();
    };
    cdwin::ConverterReadingDone = [] {
        if (converter::frmDialog* converter = converter::LoadedConverter()) {
            converter->lblReadingDisk->hide();
            converter->unsetCursor();
        }
    };
    cdwin::PresetConversionTags = [](const cdwin::TagPresets& presets) {
        converter::frmDialog* converter = converter::LoadedConverter();
        if (!converter || !converter->AudioConvert1)
            return;
        audioconvert::NCTAudioConvert3& server = *converter->AudioConvert1;
        server.RunActive = true;
        server.OutputTags.Title = presets.title;
        server.OutputTags.Album = presets.album;
        server.OutputTags.Artist = presets.artist;
        server.OutputTags.Comment = presets.comment;
        server.OutputTags.Year = QString::number(presets.year);
        if (presets.genreIndex >= 0)
            server.OutputTags.GenreIndex = presets.genreIndex;
    };
    // The recorder's cover after a CD database answer comes from the online lookup's album-art service.
    recorder::FetchAlbumCover = [](QObject* owner, const QString& album, const QString& artist,
                                   std::function<void(const QByteArray&)> done) {
        (new lookup::AlbumCoverFetch(album, artist, std::move(done), owner))->Start();
    };
    // The tag editor's Select hands the chosen cover to the CD window.
    cdwin::ShowCoverSearch = [](QWidget* parent) {
        const QImage cover = tageditor::ShowCoverSearch(parent, 1);
        if (cdwin::frmRipCD* window = cdwin::CdWindow())
            window->CoverChosen(cover);
    };
}

// The cover image editor opens over any window; its Copy fills the player's copied-cover holder.
void WireImageEditor()
{
    player::ShowImageEditor = [](QWidget* owner) { imageeditor::ShowImageEditor(owner); };
    imageeditor::HandCopiedCover = [](const QImage& picture) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* player = qobject_cast<player::frmPlayerMain*>(window))
                player->imgCopy = picture;
        }
        player::CoverCopied = 1;
    };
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
    editor::ResetConverterPointer = [] {
        if (converter::frmDialog* window = converter::LoadedConverter())
            window->unsetCursor();
    };
    tagtools::InstallTagToolsHooks();
    tageditor::InstallTagEditorHooks();
    splitter::InstallSplitterHooks();
    splitter::LoadConverterWindow = [](QWidget* owner) {
        converter::LoadConverter(qobject_cast<player::frmPlayerMain*>(owner)).unsetCursor();
    };
    splitter::ShowFolderDialog = [](QWidget* over) { converter::ShowSetDir(over); };
    WireCdPath();
    WireImageEditor();
    // The ripping library sees the disc the recorder sees, and its about window shows the maker's site.
    quillon::SetDiscImage(cd::ImagePath());
    quillon::SetAboutAddress(player::BrowserPageAddress(player::MakerHomePage).toString());
    // APE output needs the Monkey's Audio compressor library, which Debian does not carry: its path is a setting.
    quillon::SetAPELibrary(app::Settings().value(QStringLiteral("Quillon/APELibrary")).toString());
}

} // namespace app
