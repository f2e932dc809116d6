// Sending the current record's song to the player's list at the chosen place, through the player's
// insert protocol (its default play-list files), and the add count.
#include "database/frmDatabase.h"

#include "app/Wait.h"
#include "database/DatabaseState.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"
#include "player/playlist/DefaultList.h"
#include "player/window/frmPlayerMain.h"

#include <QLabel>

#include <memory>

namespace database {

namespace {

// Long enough for the player to rebuild a list of many thousands of songs.
constexpr int ListRebuildWaitMs = 120000;

} // namespace

void frmDatabase::ShowInsertChoice(int mode)
{
    if (mode >= 0 && mode <= 2)
        filepick::AddSongsMode = mode;
    for (int i = 0; i < 3; ++i)
        insertButtons[i]->setChecked(i == mode);
}

bool frmDatabase::AddCurrentSong(QWidget* pressing)
{
    if (m_adding || currentRow() < 0)
        return false;
    const player::PlayListEntry song{CurrentField(PathFile), CurrentField(SongTitle), CurrentField(Album),
                                     CurrentField(Artist), CurrentField(Tempo)};
    m_adding = true;
    pressing->setCursor(Qt::WaitCursor);
    // The press runs the whole protocol before the windows take more input; a list still being rebuilt
    // by an earlier press is waited for, so no press is dropped.
    pressing->setEnabled(false);
    // Shared with the player's callback, which may outlive a wait that gave up.
    const auto added = std::make_shared<bool>(false);
    if (app::WaitUntil([this] { return !m_player.ListEditBusy(); }, ListRebuildWaitMs) &&
        m_player.InsertSongs({song}, [added] { *added = true; }))
        app::WaitUntil([added] { return *added; }, ListRebuildWaitMs);
    if (*added) {
        ++FilesAddedCount;
        lblAdded->setText(QString::number(FilesAddedCount) +
                          (FilesAddedCount == 1 ? QStringLiteral(" file added") : QStringLiteral(" files added")));
    }
    pressing->setEnabled(true);
    pressing->unsetCursor();
    m_adding = false;
    return *added;
}

void frmDatabase::BtnAddToList_Click()
{
    if (AddCurrentSong(this))
        setCurrentRow(currentRow() + 1);
}

} // namespace database
