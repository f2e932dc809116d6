#pragma once
// A test fixture holding an attribute component and the ReadTags events it raised.

#include "tagattr/ID3VX.h"

#include "common/Fixtures.h"

#include <QList>

#include <gtest/gtest.h>

class AttributeTest : public ::testing::Test {
protected:
    struct Tag {
        int index;
        QString name;
        QString type;
        QString value;
    };

    void SetUp() override
    {
        QObject::connect(&component, &tagattr::ID3VX::ReadTags,
                         [this](int index, const QString& name, int, int, const QString& type, const QString& value) {
                             tags.append({index, name, type, value});
                         });
    }

    // A file of this test's own, named after it.
    static QString TestFile(const char* extension)
    {
        return fixtures::TempPath(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                  + QLatin1Char('.') + QLatin1String(extension));
    }

    // The last event for the name; index -1 when there was none.
    Tag Find(const QString& name) const
    {
        for (qsizetype i = tags.size() - 1; i >= 0; --i) {
            if (tags[i].name == name)
                return tags[i];
        }
        return {-1, {}, {}, {}};
    }

    tagattr::ID3VX component;
    QList<Tag> tags;
};
