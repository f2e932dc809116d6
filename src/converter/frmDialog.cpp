/*
 * Handles the converter window's queue, format and folder controls and manages its single
 * instance. A queue entry is one row in two lists, display text in lstQueue and path in
 * lstFullFileName, so a change to one must reach the other. LoadConverter() creates and loads the
 * window, ShowConverter() puts it on screen, and closing it drops the instance, so the next load
 * builds a new one.
 */
#include "converter/frmDialog.h"
#include "converter/TagCarryOver.h"
#include "converter/frmSetup.h"

#include "app/LoadedWindows.h"

#include "converter/ConverterPictures.h"
#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"
#include "converter/frmSetDir.h"

#include "app/SharedState.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "commondialog/CommonDialog.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"
#include "filepick/frmSelectFilesConv.h"
#include "media/TranscodeAhead.h"
#include "player/dialogs/frmMessage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace converter {

using player::ChosenOutputFolder;
using player::OutputFolder;

namespace {

// closeEvent() empties this at once; QPointer does so by itself if the window is destroyed another
// way, such as with its parent.
QPointer<frmDialog> g_converter;

} // namespace

frmDialog::frmDialog(player::frmPlayerMain* player, QWidget* parent) : QDialog(parent), m_player(player)
{
    build();
    Tags = new TagCarryOver(this);
}

frmDialog::~frmDialog()
{
    // The server lets go of the work it took from the pool before the pool goes.
    delete AudioConvert1;
    AudioConvert1 = nullptr;
    // Destroying m_ahead alone would not be enough: the recorder was handed the pool too, and this
    // takes it back.
    endAhead();
    // After a close, a newer window may already be registered here before the deferred deletion
    // runs, so only the window's own entry is cleared.
    if (g_converter == this)
        g_converter = nullptr;
}

// ---- Queue ----

bool frmDialog::RunWorking() const
{
    // The button's caption is the run flag. Translating or rewording "Cancel" where it is set,
    // without changing it here, would unlock the queue during a run.
    return cmdConvert->text() == QLatin1String("Cancel");
}

void frmDialog::btnSelectFiles_Click()
{
    // The run walks both lists by position: they stay as they are until it ends.
    if (RunWorking())
        return;
    // With 1 left over from a CD run, startEncode() would give these files the album's tags
    // instead of their own.
    ConvertingCD = 0;
    // Both lists, so that they stay paired when the picker is left without Done.
    lstQueue->clear();
    lstFullFileName->clear();
    lblFileNo->clear();
    cmdAddFile_Click();
    showQueueCounts();
}

void frmDialog::cmdAddFile_Click()
{
    // The picker is kept for later openings and connected only once. Connecting at each opening
    // would add every file twice on the second opening and three times on the third.
    if (!m_picker) {
        m_picker = new frmSelectFilesConv(this);
        connect(m_picker, &frmSelectFilesConv::ClearQueue, this, [this] {
            lstQueue->clear();
            lstFullFileName->clear();
        });
        connect(m_picker, &frmSelectFilesConv::AddToQueue, this,
                [this](const QString& displayText, const QString& fullPath) {
                    lstQueue->addItem(displayText);
                    lstFullFileName->addItem(fullPath);
                });
    }
    // Blocks until the picker closes, so btnSelectFiles_Click() counts the finished queue.
    m_picker->exec();
}

void frmDialog::showQueueCounts()
{
    // Three entries enable Start and show file 1 of 3 with the first entry's name; an empty queue
    // disables Start.
    const int count = lstQueue->count();
    btnStartConversion->setEnabled(count > 0);
    if (count > 0) {
        lblCurrentFileName->setText(lstQueue->item(0)->text());
        lblTotFiles->setText(QString::number(count));
        lblFileNo->setText(QStringLiteral("1"));
    } else {
        lblCurrentFileName->clear();
        lblTotFiles->clear();
    }
}

void frmDialog::lstQueue_DblClick()
{
    if (RunWorking())
        return;
    const int row = lstQueue->currentRow();
    if (row < 0 || row >= lstQueue->count())
        return;
    // takeItem() gives up ownership, hence the delete. Later rows move up by one, so the same row
    // has to leave the path list too: removing row 1 of three makes the old row 2 the new row 1 in
    // both.
    delete lstQueue->takeItem(row);
    if (row < lstFullFileName->count())
        delete lstFullFileName->takeItem(row);
}

// ---- Output format ----

void frmDialog::SetType()
{
    std::array<bool, QuickFormatCount> flags{};
    const auto quickFlags = QuickFormatFlags();
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = *quickFlags[i];
    // The chooser turns the flags into a row of QuickFormats, and all three captions below come
    // from that row.
    const QuickFormat& quick = QuickFormats[static_cast<size_t>(Formats.SetType(flags))];
    UpdateSaveLable();
    setWindowTitle(QLatin1String(quick.windowCaption));
    lblConversionFormat->setText(QLatin1String(quick.itemCaption));
    lblTo->setText(QLatin1String(quick.toCaption));
}

void frmDialog::UpdateSaveLable()
{
    const QString name = Formats.FormatName();
    // Without a format name the last recorded one stays.
    if (!name.isEmpty())
        ChosenFormatName = name;
    lblSaveDir->setText(SaveDirText(OutputFolder));
}

void frmDialog::UpdateFormatCaptions()
{
    for (int i = 0; i < QuickFormatCount; ++i)
        mnuTo[i]->setText(QLatin1String(QuickFormats[static_cast<size_t>(i)].itemCaption));
}

void frmDialog::btnConvertTo_Click(int Index)
{
    ChooseQuickFormat(Index);
    SetType();
}

void frmDialog::mnuFormat_Click(int Index)
{
    btnConvertTo_Click(Index);
    // Comes after btnConvertTo_Click(), because SetType() writes the same label and would
    // overwrite the menu's text. An index without a menu item keeps SetType()'s caption.
    if (QAction* item = mnuTo.value(Index))
        lblConversionFormat->setText(item->text());
}

void frmDialog::TurnOn(OutputFormat format)
{
    Formats.TurnOn(format);
    UpdateSaveLable();
}

// ---- Output folder ----

void frmDialog::showSaveType(bool sameFolderTick, bool mirrorTick)
{
    const QSize size = imgOutputTo[0]->size();
    imgOutputTo[0]->setPixmap(sameFolderTick ? TickPicture(size) : CrossPicture(size));
    imgOutputTo[1]->setPixmap(mirrorTick ? TickPicture(size) : CrossPicture(size));
}

void frmDialog::DoSaveType(int Index)
{
    // An empty result leaves ticks, folder label and tags as they are.
    const std::optional<SaveTypeView> view = converter::DoSaveType(Index);
    if (!view)
        return;
    showSaveType(view->sameFolderTick, view->mirrorTick);
    lblSaveDir->setText(view->saveDir);
    if (view->readEntry)
        UpdateID();
}

void frmDialog::GetFolders(const QString& Source, const QString& NameSource)
{
    // The qualifier selects the namespace's function; without it this method would call itself
    // endlessly.
    converter::GetFolders(Source, NameSource);
}

void frmDialog::Image5_Click()
{
    if (!Setup)
        Setup = new frmSetup(*this);
    Setup->exec();
    // Runs however the setup window was left, as its result is not looked at.
    SetMP3Format();
    UpdateSaveLable();
}

void frmDialog::UpdateID()
{
    const int row = lstQueue->currentRow();
    // No selection gives row -1, and item() returns null for a row the path list lacks. Both cases
    // read no tags and pass an empty path to the folder rule.
    const QListWidgetItem* path = row >= 0 ? lstFullFileName->item(row) : nullptr;
    if (path)
        Tags->ReadEntry(path->text());
    ApplySameFolderRule(path ? path->text() : QString());
}

void frmDialog::btnSelectFolder_Click()
{
    if (SameFolderAsSource == 1) {
        player::Message(QStringLiteral("Set Folder"),
                        QStringLiteral("Output is set to same as original audio file, disable?"), 1, this);
        // Only answer 0 goes on; any other keeps both the mode and the folder.
        if (player::MessageAnswer != 0)
            return;
        DoSaveType(0);
    }
    cmdSetOutputDir_Click();
    UpdateSaveLable();
}

void frmDialog::cmdSetOutputDir_Click()
{
    ShowSetDir(this);
}

// ---- Run controls ----

void frmDialog::btnHide_Click()
{
    // Nonzero makes ShowConverter() bring the window back with show() instead of exec().
    ConverterHidden = -1;
    unsetCursor();
    if (m_player) {
        m_player->unsetCursor();
        if (QLabel* songs = m_player->Thetxt.value(2)) {
            QPalette colours = songs->palette();
            colours.setColor(QPalette::WindowText, QColor(0, 122, 0));
            songs->setPalette(colours);
        }
    }
    // Hiding ends a running exec() but sends no close event, so the window, its queue and a run in
    // progress live on.
    hide();
}

void frmDialog::bntQuit_Click()
{
    close();
}

void frmDialog::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    // Cleared now because deleteLater() keeps the object alive for a while; LoadConverter() must
    // not hand out a closing window in that time.
    if (g_converter == this)
        g_converter = nullptr;
    event->accept();
    deleteLater();
}

QString frmDialog::ShowDialog(const QString& title)
{
    // The dialog object is reused, so an earlier choice must not come back as the answer to a
    // cancelled one.
    CommonDialog1->FileName.clear();
    CommonDialog1->DialogTitle = title;
    CommonDialog1->Filter =
        QStringLiteral("Wav files (*.wav)|*.wav|MPEG files (*.mp3;*.mp2;*.mp1;*.mpeg)|*.mp3;*.mp2;*.mp1;*.mpeg|"
                       "Ogg Vorbis files (*.ogg)|*.ogg|AVI files (*.avi)|*.avi|MPPlus files (*.mpc;*.mp+)|*.mpc;*.mp+|"
                       "WMA files (*.wma)|*.wma");
    CommonDialog1->ShowOpen();
    return CommonDialog1->FileName;
}

// ---- The window's life ----

frmDialog* LoadedConverter()
{
    return g_converter;
}

frmDialog& LoadConverter(player::frmPlayerMain* player)
{
    if (!g_converter) {
        // The player is passed twice: as the window whose labels are updated and as the Qt parent
        // that destroys this one with itself.
        g_converter = new frmDialog(player, player);
        app::RegisterLoadedWindow(g_converter);
        // Runs after g_converter is set, so LoadedConverter() already finds this window during the
        // load.
        g_converter->Form_Load();
    }
    return *g_converter;
}

void ShowConverter(player::frmPlayerMain* player)
{
    LoadConverter(player);
    if (ConverterHidden != 0) {
        g_converter->show();
        g_converter->raise();
        g_converter->activateWindow();
    } else {
        // Returns only when the window is closed or hidden.
        g_converter->exec();
    }
}

} // namespace converter
