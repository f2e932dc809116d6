#include "tageditor/TagEditorState.h"

namespace tageditor {

int TagEditorMode = 0;
QString TagEditorExtension = QStringLiteral(".mp3");
int TagEditorItemCount = 0;
int TagVersion = 3;

} // namespace tageditor
