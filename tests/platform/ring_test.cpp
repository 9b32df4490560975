// The bounded buffers of the log and the null audio backend: the latest
// entries kept in order, the older ones counted as dropped, a mark that
// survives the ring wrapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/ring.h"

namespace fizz::test {
namespace {

TEST(RingTest, KeepsTheLatestInOrderAndCountsTheDropped) {
  Ring<std::string> r(3);
  for (const char* s : {"a", "b", "c", "d", "e"}) r.push() = std::string(s);
  EXPECT_EQ(r.copy(), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(r.dropped(), 2u);
  EXPECT_EQ(r.written(), 5u);
  r.clear();
  EXPECT_EQ(r.size(), 0u);
  EXPECT_EQ(r.dropped(), 0u);
  r.push() = std::string("f");
  EXPECT_EQ(r.copy(), (std::vector<std::string>{"f"})) << "a reused place holds only the new entry";
}

TEST(RingTest, LogLinesSinceAMarkSurviveWrapping) {
  Log::setEcho(false);
  Log::take();
  Log::debug("before");
  const std::uint64_t mark = Log::written();
  Log::warn("after");
  ASSERT_EQ(Log::since(mark).size(), 1u);
  EXPECT_EQ(Log::since(mark)[0].text, "after");
  for (std::size_t i = 0; i < Log::kKeptLines; ++i) Log::debug("flood");
  EXPECT_TRUE(Log::since(mark).size() == Log::kKeptLines) << "a mark older than the ring gives what is kept";
  std::uint64_t dropped = 0;
  EXPECT_EQ(Log::take(&dropped).size(), Log::kKeptLines);
  EXPECT_EQ(dropped, 2u);
  EXPECT_TRUE(Log::since(Log::written()).empty());
  Log::setEcho(true);
}

}  // namespace
}  // namespace fizz::test
