#pragma once
// What the lookup windows share: a small fixed modal window without a control box, centred over the
// window that opened it, in the design's Tahoma 8.25. GUI thread only.

#include <QDialog>

namespace lookup {

// Sets `dialog`'s flags, font and its fixed size in twips, and centres it over `over` (when given).
void SetUpLookupDialog(QDialog& dialog, QWidget* over, int widthTwips, int heightTwips);

} // namespace lookup
