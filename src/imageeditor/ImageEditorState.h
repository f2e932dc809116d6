#pragma once
// The cover image editor's program-wide values: they live for the run and are never written to disk.
// GUI thread only.

#include "app/Hook.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace imageeditor {

// The W and H boxes' values at the last Resize; 0 until then (the editor then offers 150).
extern int EditorResizeWidth;
extern int EditorResizeHeight;
// The Open dialog's start folder; empty until the first Open.
extern QString EditorOpenFolder;

// The Add Text dialog's choices. An invalid colour counts as black.
extern QString EditorText;
extern QString EditorFontName; // empty: the dialog offers "Arial"
extern int EditorFontSize;     // points; 0: the dialog offers 28
extern int EditorTextBold;     // 1 bold
extern QColor EditorTextColour;
extern QColor EditorShadowColour;
extern int EditorTextStyle; // 0 standard, 1 shadow, 2 water mark

// The editor's Copy hands its picture to the player's copied-cover holder through this.
extern app::Hook<void(const QImage& picture)> HandCopiedCover;

} // namespace imageeditor
