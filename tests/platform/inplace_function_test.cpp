// InplaceFunction: a callable kept in place is called, moved and destroyed
// exactly once each way; an empty one (also from an empty std::function or
// a null pointer) says so and throws when called.
#include "engine/inplace_function.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace fizz::test {
namespace {

using Fn = InplaceFunction<int(int), 32>;

TEST(InplaceFunction, CapturesFollowMovesAndGoOnceWithTheLastHolder) {
  auto held = std::make_shared<int>(5);
  {
    Fn a = [held](int x) { return *held + x; };
    EXPECT_EQ(held.use_count(), 2);
    Fn b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(held.use_count(), 2) << "moved, not copied";
    EXPECT_EQ(b(1), 6);
    Fn c;
    c = std::move(b);
    EXPECT_EQ(c(2), 7);
    c = nullptr;
    EXPECT_EQ(held.use_count(), 1) << "cleared: the capture is gone";
    c = [held](int x) { return x * *held; };
    EXPECT_EQ(c(2), 10);
  }
  EXPECT_EQ(held.use_count(), 1) << "destroyed with its holder";
}

TEST(InplaceFunction, EmptyOnesStayEmptyAndThrowWhenCalled) {
  struct Case {
    const char* what;
    Fn fn;
  };
  int (*none)(int) = nullptr;
  Case cases[] = {{"made empty", Fn()},
                  {"from an empty std::function", Fn(std::function<int(int)>())},
                  {"from a null function pointer", Fn(none)}};
  for (Case& c : cases) {
    EXPECT_FALSE(c.fn) << c.what;
    EXPECT_THROW(c.fn(1), std::bad_function_call) << c.what;
  }
  Fn wrapped = std::function<int(int)>([](int x) { return x + 1; });
  EXPECT_EQ(wrapped(1), 2) << "a full std::function is kept whole";
}

TEST(InplaceFunction, AVoidFunctionDropsTheCallablesResult) {
  int calls = 0;
  InplaceFunction<void(), 16> f = [&calls] { return ++calls; };
  f();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace fizz::test
