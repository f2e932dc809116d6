// Library calls by name: absolute paths only, typed functions, "Export missing!".
#include "ripper/clsDLL.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(clsDLL, CallsExportsOfALibraryLoadedByPath)
{
    clsDLL dll;
    // A bare name fails without a search, while the next path is absolute but names no file, so
    // both ways of failing are covered.
    EXPECT_FALSE(dll.LoadDLL(QStringLiteral("libquillon_fakelib.so"))); // never searched for
    EXPECT_FALSE(dll.LoadDLL(QStringLiteral("/nonexistent/libfake.so")));
    // With nothing loaded, Function throws, so a caller never gets a pointer to call.
    EXPECT_THROW(dll.Function<int (*)()>("fake_answer"), RuntimeError);

    ASSERT_TRUE(dll.LoadDLL(QStringLiteral(FAKE_LIBRARY)));
    EXPECT_EQ(dll.Function<int (*)()>("fake_answer")(), 42);
    EXPECT_EQ(dll.Function<int (*)(int, int)>("fake_add")(40, 2), 42);
    EXPECT_EQ(dll.Function<int (*)(int, int, int, int, int, int)>("fake_sum6")(1, 2, 3, 4, 5, 6), 21);
    // Caught by hand because the error's number and description are checked too, not just its
    // type.
    try {
        dll.Function<int (*)()>("fake_missing");
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number, 1);
        EXPECT_EQ(error.description, QStringLiteral("Export missing!"));
    }
    dll.UnloadDLL();
    EXPECT_FALSE(dll.IsLoaded());
}
