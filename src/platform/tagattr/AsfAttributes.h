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

    QList<TagAttribute> Read(const QString& path) override;
    bool Add(const QString& path, const TagAttribute& attribute) override;
    bool Modify(const QString& path, int index, const QString& text) override;
    bool Delete(const QString& path, int index) override;
};

} // namespace tagattr
