#pragma once
// What the CD windows reach in other subsystems, through hooks that the program's wiring installs.
// GUI thread only.

#include "app/Hook.h"

#include <QString>

#include <functional>

class QWidget;

namespace cdwin {

// The converter window's save label redrawn after the rip folder changed.
extern app::Hook<void()> UpdateConverterSaveLabel;
// The converter window's "Reading Disc...." label hidden and its mouse pointer back to normal.
extern app::Hook<void()> ConverterReadingDone;

// Tag presets of the extract window's Go: put into the converter's conversion server (which it also
// marks running) and into the shared ID3 tag component. genreIndex -1 puts no genre.
struct TagPresets {
    QString title;
    QString album;
    QString artist;
    QString comment;
    int year = 0;
    int genreIndex = -1;
};
extern app::Hook<void(const TagPresets& presets)> PresetConversionTags;

// The tag editor's cover search for the CD window, modal over `parent`. Optional: while nothing is
// installed Find Cover shows nothing and still re-saves a cover found earlier.
extern std::function<void(QWidget* parent)> ShowCoverSearch;

// Connects the player window's CD database, cover and rip events to the CD windows.
void InstallCdHooks();

} // namespace cdwin
