#pragma once
// The name of the temporary file that a rewrite by rename makes beside a song, noted in this run's working
// folder (app::RunFolder()) before the file is made and for as long as it may exist. A run cut off before
// the rename leaves the temporary beside the song; the next start removes it by its note
// (RemoveNotedTemporaries) and never guesses at a name in the user's folder. Only a note that checks complete
// names anything. Any thread (one note per caller).

#include <QFile>
#include <QString>
#include <QStringList>

namespace saferewrite {

class RenameNote {
public:
    RenameNote() = default;
    // Removes the note.
    ~RenameNote();
    RenameNote(const RenameNote&) = delete;
    RenameNote& operator=(const RenameNote&) = delete;

    // A new name for the temporary of song ".<name>.XXXXXX" in song's folder, noted; empty when the note
    // could not be written.
    QString NoteTemporary(const QString& song);

private:
    QFile m_note;
};

// Removes the temporaries beside songs that the notes in folder (a run that did not end normally) name, where
// the note checks complete and the temporary still exists and looks like ours; those notes go with the
// folder. A note that does not check (one that cannot be read among them) is neither acted on nor deleted:
// it moves to the folder the next start looks in (app::KeepForNextStart) and where it lies then is added to
// unchecked; the file beside a song it seems to name, where one exists, is added to named. False when such a
// note could not be moved out of folder.
bool RemoveNotedTemporaries(const QString& folder, QStringList& unchecked, QStringList& named);

} // namespace saferewrite
