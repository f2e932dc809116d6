#include "tageditor/TagEditorState.h"

namespace tageditor {

int TagEditorMode = 0;
int TagEditorItemCount = 0;
int TagVersion = 3;

} // namespace tageditor
