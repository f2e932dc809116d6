// Writing and removing tags.
#include "tags/clsID3.h"

bool clsID3::UpdateID3Tags() { return false; }

bool clsID3::DeleteID3Tags() { return false; }
