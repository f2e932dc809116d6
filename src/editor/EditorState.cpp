#include "editor/EditorState.h"

namespace editor {

int EditorPastePending = 0;
QString EditorPasteFile;
int EditorSavePending = 0;
int EditorSaveFormat = 0;
QString EditorSavedFile;
QString EditorStartFolder;
int EditorAskFormat = 1;
QString EditorSourceFolder;
QString EditorCoverFile;
std::array<int, 3> MasterVolumeIds = {0, 0, 0};

} // namespace editor
