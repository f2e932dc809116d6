#pragma once
// Changing a file without risking it: the change is made on a copy in the same folder, which then
// replaces the original by a rename. A failure leaves the original as it was.

#include <QString>

#include <functional>

namespace tagattr {

// edit gets the copy's path and returns whether it changed the copy successfully.
bool RewriteSafely(const QString& path, const std::function<bool(const QString& copy)>& edit);

} // namespace tagattr
