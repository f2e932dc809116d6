#pragma once
// A run-time error inside the library: the control turns it into its Error event (a number and a
// description) at the boundary of Init, DeInit and a rip; it never crosses into the host.

#include <QString>

namespace quillon {

struct RuntimeError {
    int number = 0;
    QString description;
};

} // namespace quillon
