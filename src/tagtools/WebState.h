#pragma once
// Program-wide values of the web window and its favourites. GUI thread only.

#include <QString>

namespace tagtools {

// The address the web window's address box took last (its favourites offer it as the current page).
extern QString CurrentPageURL;
// The address chosen in the favourites window; empty when it closed without a choice.
extern QString FavouriteURL;

} // namespace tagtools
