#pragma once
// The navigators' button images, drawn for this program: "prev", "next", "add", "del" and the inactive
// "previ", "addi", "deli". GUI thread.

#include <QString>

class QLabel;

namespace tageditor {

// Shows the image of that key on the label with the tooltip; the key stays readable as the label's
// "Image" property.
void SetNavigatorImage(QLabel* label, const char* key, const QString& toolTip = QString());

} // namespace tageditor
