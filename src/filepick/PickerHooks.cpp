/*
 * Defines the two hooks once, each constructed with its own qualified name as text.
 */
#include "filepick/PickerHooks.h"

namespace filepick {

app::Hook<void(QWidget*, const QString&, const QString&, MessageIcon)> ShowPickerMessage("filepick::ShowPickerMessage");
app::Hook<void(QWidget*)> ShowProtectedNotice("filepick::ShowProtectedNotice");

} // namespace filepick
