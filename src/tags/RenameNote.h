#pragma once
// The name of the temporary file that a rewrite by rename makes beside a song, noted in this run's working
// folder (app::RunFolder()) before the file is made and for as long as it may exist. A run cut off before
// the rename leaves the temporary beside the song; the next start removes it by its note
// (RemoveNotedTemporaries) and never guesses at a name in the user's folder. The note is sealed with the
// program folder's key (app::RunSealKey): a damaged or foreign note names nothing. Any thread (one note
// per caller).

#include <QFile>
#include <QString>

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

// Removes the temporaries beside songs that the notes in folder (a run that did not end normally) name,
// where they still exist and look like ours; the notes themselves go with the folder.
void RemoveNotedTemporaries(const QString& folder);

} // namespace saferewrite
