/*
 * Defines the editor's run-long values; a zero size means not set yet, and the reader supplies the
 * default.
 */
#include "imageeditor/ImageEditorState.h"

namespace imageeditor {

int EditorResizeWidth = 0;
int EditorResizeHeight = 0;
QString EditorOpenFolder;

QString EditorText;
QString EditorFontName;
int EditorFontSize = 0;
int EditorTextBold = 0;
QColor EditorTextColour;
QColor EditorShadowColour;
int EditorTextStyle = 0;

app::Hook<void(const QImage&)> HandCopiedCover("imageeditor::HandCopiedCover");

} // namespace imageeditor
