#pragma once
// Where converted files go: the chosen folder, each source's own folder, or mirror folders under the chosen
// one. These work on the program-wide folder values (OutputFolder, ChosenOutputFolder, SameFolderAsSource,
// MirrorFolders, CurrentOutputFolder, ConvertingCD) and leave showing them to the window. GUI thread only.

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace converter {

// What the window shows after a mode switch.
struct SaveTypeView {
    bool sameFolderTick = false; // imgOutputTo(0): tick, else cross
    bool mirrorTick = false;     // imgOutputTo(1)
    QString saveDir;             // lblSaveDir
    bool readEntry = false;      // the selected entry is read again (its tags and the same-folder rule)
};

// Switches the same-folder mode (Index 0) or the mirror mode (Index 1) on or off; other indexes do nothing.
std::optional<SaveTypeView> DoSaveType(int Index);

// lblSaveDir's text for a plain folder.
QString SaveDirText(const QString& folder);

// The same-folder rule on the selected entry's path: nothing for an empty path; the chosen folder unless the
// same-folder mode is on for files; else the entry's own folder.
void ApplySameFolderRule(const QString& selectedPath);
// The output folder the rule gives for that path, without setting it.
QString SameFolderRuleFolder(const QString& selectedPath);

// The mirror folder of a source: its folder's name, below its parent folder's name when that is longer than 4
// characters, under OutputFolder; the plain OutputFolder when both names are 4 characters or shorter. A
// clash with a file of the source's name there adds " M". Creates the folders; sets CurrentOutputFolder.
void GetFolders(const QString& Source, const QString& NameSource);

// Makes text from a queue entry or a disc title into one file or folder name (app::SafeFileName): a name
// with nothing left, or dots alone, becomes "Track", the name of a track without a title. `tail` is what
// follows the name in the file's name (its extension): the two together fit a file name.
QString SafeNameComponent(const QString& text, const QString& tail = QString());

// The outputs the entries of one conversion run write, and the files they convert, so that no entry writes
// over another's output or over a file still to be converted. The same file queued twice writes the same
// output twice, which loses nothing. Paths compare without regard to case, as they do on the disks songs are
// often converted onto.
class RunOutputs {
public:
    void Clear();
    // A file an entry of the run converts.
    void AddSource(const QString& path);
    // True when the entry of another file writes `path`.
    bool TakenByOther(const QString& entryFile, const QString& path) const;
    // True when `path` is a file an entry of the run converts (reached by any name).
    bool IsSource(const QString& path) const;
    // The entry in queue row `row`, of `entryFile`, writes `path`, in place of what it asked for before.
    void Claim(int row, const QString& entryFile, const QString& path);

private:
    static QString Key(const QString& path);
    static QString SourceKey(const QString& path);
    void release(const QString& key);
    struct Writer {
        QString entryFile;
        int rows = 0;
    };
    QHash<QString, Writer> m_writers; // by output
    std::map<int, QString> m_rows;    // each row's output
    QSet<QString> m_sources;
};

// Which entry of which run asks for its output: its row and the file it queues (an entry decoded first is
// converted from an intermediate file, named after this one). No run: only its source can be in the way.
struct OutputClaim {
    RunOutputs* outputs = nullptr;
    int row = -1;
    QString entryFile;
};

// folder + name + extension, the name made safe. An output that would be the source file itself, a file
// another entry of the run converts, or the output another entry writes takes " M" after its name (again
// while it is still in the way), so that a conversion never writes onto a file of the run. An extension
// without its dot (".mp3" as "mp3", for a name that ends in a dot) takes the name's dot. The output is
// claimed for the entry.
QString OutputFilePath(const QString& folder, const QString& name, const QString& extension, const QString& source,
                       const OutputClaim& claim = {});

// Creates "name" inside folder for the folder dialog: false when the name is not one folder name or the
// folder is not there afterwards. `created` receives the new folder's path.
bool CreateChildFolder(const QString& folder, const QString& name, QString* created);

} // namespace converter
