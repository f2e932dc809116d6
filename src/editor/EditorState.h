#pragma once
// The audio editor's program-wide values. GUI thread only.

#include <QString>

#include <array>

namespace editor {

// 1 while the pending conversion ends in a paste of EditorPasteFile.
extern int EditorPastePending;
extern QString EditorPasteFile;
// 1 while the pending conversion ends a save of EditorSavedFile; EditorSaveFormat is its kind
// (0 WAV, 1 MP3, 2 WMA, 3 AAC, 4 M4A, 5 MP4) and picks the save dialog's filter.
extern int EditorSavePending;
extern int EditorSaveFormat;
extern QString EditorSavedFile;
// StartFolder as it was when the editor opened.
extern QString EditorStartFolder;
// 1: the toolbar's Save shows the format dialog first.
extern int EditorAskFormat;
// The folder (with its trailing separator) of the file last picked in the open dialog.
extern QString EditorSourceFolder;
// A cover picture found beside the opened file; empty when none.
extern QString EditorCoverFile;
// The mixer's line and control ids of the master volume and its last reported value.
extern std::array<int, 3> MasterVolumeIds;

} // namespace editor
