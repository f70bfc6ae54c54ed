#include <gtest/gtest.h>

#include "test_app.h"

namespace {

// Widgets need the QApplication before any test builds one; gtest_main owns main().
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { TestApp(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
