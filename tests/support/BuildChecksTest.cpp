// The test command builds optimised with assertions on, so that every assert
// in the code is exercised by the tests on the code users run; it says so with
// TINTONIA_REQUIRE_ASSERTS=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(BuildChecks, OptimisedWithAssertionsWhereRequired)
{
    const char* required = std::getenv("TINTONIA_REQUIRE_ASSERTS");
    if (!required || std::string(required) != "1")
        GTEST_SKIP() << "assertions not required in this run";
#ifdef NDEBUG
    FAIL() << "this build defines NDEBUG: configure with -DCMAKE_BUILD_TYPE=RelWithAsserts";
#endif
#ifndef __OPTIMIZE__
    FAIL() << "this build is not optimised: configure with -DCMAKE_BUILD_TYPE=RelWithAsserts";
#endif
}
