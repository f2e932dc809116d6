#pragma once
// Attributes of WMA/ASF files through TagLib. The content description's fields come first, as
// "Title", "Author", "Copyright", "Description" and "Rating" (only those that are set), then every
// other attribute by name and, within a name, in stored order.

#include "tagattr/TagAttribute.h"

namespace tagattr {

class AsfAttributes : public AttributeBackend {
public:
    // True when the file begins with an ASF header object.
    static bool IsAsf(const QString& path);

    std::unique_ptr<AttributeSession> Open(const QString& path) override;
};

} // namespace tagattr
