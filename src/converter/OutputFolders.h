#pragma once
// Where converted files go: the chosen folder, each source's own folder, or mirror folders under the chosen
// one. These work on the program-wide folder values (OutputFolder, ChosenOutputFolder, SameFolderAsSource,
// MirrorFolders, CurrentOutputFolder, ConvertingCD) and leave showing them to the window. GUI thread only.

#include <QString>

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
// with nothing left, or dots alone, becomes "Track", the name of a track without a title.
QString SafeNameComponent(const QString& text);

// folder + name + extension, the name made safe. An output that would be the source file itself takes " M"
// after its name, so that a conversion never writes onto its own source.
QString OutputFilePath(const QString& folder, const QString& name, const QString& extension, const QString& source);

// Creates "name" inside folder for the folder dialog: false when the name is not one folder name or the
// folder is not there afterwards. `created` receives the new folder's path.
bool CreateChildFolder(const QString& folder, const QString& name, QString* created);

} // namespace converter
