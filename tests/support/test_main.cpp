// Test entry point: the engine's log stays quiet unless FIZZ_TEST_LOG is set.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  fizz::Log::setEcho(std::getenv("FIZZ_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
