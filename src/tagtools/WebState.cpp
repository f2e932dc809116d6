/*
 * Defines the two shared addresses, both empty at program start.
 */
#include "tagtools/WebState.h"

namespace tagtools {

QString CurrentPageURL;
QString FavouriteURL;

} // namespace tagtools
