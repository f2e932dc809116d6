#pragma once
// The window's 27 type filters: the statement's type condition, the update's file pattern, the caption
// of an order position, and the flags file DataFilt.flt. Only fixed text enters the condition. Pure
// functions, except the two file functions; GUI thread.

#include "app/SharedState.h"

#include <QString>

#include <array>

namespace database {

using TypeFlags = std::array<int, app::FileTypeCount>; // 1 on, 0 off, in the audio type list's order

// The type text a box compares: its caption, except AIF for the AIFF box.
QString TypeText(int index);

// "\"Type\" = 'MP3' COLLATE NOCASE OR ..." over the types that are on, or the term of a type no record
// has ('XXX') when none is.
QString TypeCondition(const TypeFlags& flags);
// "*.MP1;*.MP2" ... over the types that are on; empty when none is.
QString TypeFilePattern(const TypeFlags& flags);

// The caption of an order position: 2 "Song Title" ... 8 "Tempo"; empty for any other.
QString GenerNum(int position);

// DataFilt.flt in the program folder.
QString DataFiltFile();
// All on, then one number per line for as many types as the file has lines; a line that is not 0 or 1
// leaves its type on.
TypeFlags LoadDataFilt(const QString& path);
// The 27 flags, one per line; false when the file could not be written (the old one stays).
bool SaveDataFilt(const QString& path, const TypeFlags& flags);

} // namespace database
