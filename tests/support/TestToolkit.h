#pragma once
// For a test program whose code draws text: fonts exist only once the toolkit's
// application object does, and the program's main makes it. Here it is made on
// the main thread before the first test, whichever test runs alone.
#include <gtest/gtest.h>

#include "ui/UiHarness.h"

namespace test_support {

class ToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::harness::EnsureApplication(); }
};

inline ::testing::Environment* const kToolkitEnvironment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace test_support
