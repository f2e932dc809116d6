#pragma once
// What the lookup windows share: a small fixed modal window without a control box, centred over the
// window that opened it (its parent), in the design's Tahoma 8.25. GUI thread only.

#include <QDialog>

namespace lookup {

// Sets `dialog`'s flags, font and its fixed size in twips, and centres it over its parent at each opening.
void SetUpLookupDialog(QDialog& dialog, int widthTwips, int heightTwips);

} // namespace lookup
