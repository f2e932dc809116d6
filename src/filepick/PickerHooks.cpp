#include "filepick/PickerHooks.h"

namespace filepick {

std::function<void(QWidget*, const QString&, const QString&, MessageIcon)> ShowPickerMessage;
std::function<void(QWidget*)> ShowProtectedNotice;

} // namespace filepick
