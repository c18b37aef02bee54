#pragma once
// Tests that compare against an independent oracle (a reference decoder, an
// encoder making the input, Ghostscript, a comma-decimal locale) call
// ORACLE_MISSING when the oracle is not on the machine. In a developer's own
// run the test is skipped; where every oracle must run (the test command sets
// TINTONIA_REQUIRE_ORACLES=1, since it installs them) the test fails instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

inline bool OraclesRequired()
{
    const char* value = std::getenv("TINTONIA_REQUIRE_ORACLES");
    return value && std::strcmp(value, "1") == 0;
}

#define ORACLE_MISSING(text)                                                                                           \
    do {                                                                                                               \
        const std::string oracleMessage = (text);                                                                      \
        if (OraclesRequired())                                                                                         \
            FAIL() << oracleMessage << " (every oracle must run in this run)";                                         \
        else                                                                                                           \
            GTEST_SKIP() << oracleMessage;                                                                             \
    } while (0)
