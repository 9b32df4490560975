// Transforms: world and local values through parents, Euler angles applied
// z, x, y and read back in [0, 360), and the right axis.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace fizz::test {
namespace {

// Checks Transform by setting a pose in one form, local or world, and reading it back in the
// other, for single objects and for a child under a parent. Results go through float rotation and
// scaling, so they are compared component by component within a tolerance, wider for angles.
// Changing the parent must recompute the local values so that the world pose stays.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldPositionThroughARotatedScaledParent) {
  Engine e;
  auto& parent = e.createObject("P");
  parent.transform().setLocalPosition({1, 2, 0});
  parent.transform().setLocalEulerAngles({0, 0, 90});
  parent.transform().setLocalScale({2, 2, 1});
  auto& child = e.createObject("C", &parent);
  child.transform().setLocalPosition({1, 0, 0});
  // Scale, then rotation, then offset: (1, 0, 0) becomes (2, 0, 0), turned by 90 degrees (0, 2,
  // 0), moved by (1, 2, 0) gives (1, 4, 0).
  expectNear(child.transform().position(), {1, 4, 0});
  // The way back: minus the parent's position (-4, 0, 0), turned by -90 degrees (0, 4, 0), halved
  // (0, 2, 0).
  child.transform().setPosition({-3, 2, 0});
  expectNear(child.transform().localPosition(), {0, 2, 0});
  expectNear(child.transform().right(), {0, 1, 0});
}

TEST(TransformTest, EulerAnglesReadBackInZeroTo360) {
  Engine e;
  auto& o = e.createObject("O");
  struct Case {
    Vec3 set, read;
  } cases[] = {
      {{0, 0, -44.82f}, {0, 0, 315.18f}},
      {{0, 0, 360}, {0, 0, 0}},
      {{0, 0, 725}, {0, 0, 5}},
      {{-0.455f, 35.652f, 30.09f}, {359.545f, 35.652f, 30.09f}},
  };
  for (const Case& c : cases) {
    o.transform().setLocalEulerAngles(c.set);
    expectNear(o.transform().localEulerAngles(), c.read, 1e-3f);
    expectNear(o.transform().eulerAngles(), c.read, 1e-3f);
  }
}

TEST(TransformTest, WorldEulerOfAChildAndSettingIt) {
  Engine e;
  auto& parent = e.createObject("P");
  parent.transform().setLocalEulerAngles({0, 0, 30});
  auto& child = e.createObject("C", &parent);
  child.transform().setLocalEulerAngles({0, 0, 350});
  expectNear(child.transform().eulerAngles(), {0, 0, 20}, 1e-3f);
  child.transform().setEulerAngles({0, 0, 219.596f});
  expectNear(child.transform().eulerAngles(), {0, 0, 219.596f}, 1e-3f);
  // The parent's 30 degrees are taken off: 219.596 - 30 = 189.596.
  expectNear(child.transform().localEulerAngles(), {0, 0, 189.596f}, 1e-3f);
  // Angles about x and y round-trip through the z, x, y order.
  parent.transform().setLocalEulerAngles({10, 20, 30});
  child.transform().setEulerAngles({-0.455f + 360, 35.652f, 30.09f});
  expectNear(child.transform().eulerAngles(), {359.545f, 35.652f, 30.09f}, 1e-2f);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
  Engine e;
  auto& a = e.createObject("A");
  a.transform().setLocalPosition({5, 5, 0});
  a.transform().setLocalScale({2, 2, 1});
  auto& b = e.createObject("B");
  b.transform().setLocalPosition({6, 5, 0});
  b.setParent(&a);
  expectNear(b.transform().position(), {6, 5, 0});
  // One unit to the right of A in the world is (6 - 5) / 2 = 0.5 at A's scale of 2.
  expectNear(b.transform().localPosition(), {0.5f, 0, 0});
  b.setParent(nullptr);
  expectNear(b.transform().position(), {6, 5, 0});
  // A now hangs under B, so putting B under A would close a ring; B must stay at the root.
  a.setParent(&b);
  b.setParent(&a);  // a cycle is refused
  EXPECT_EQ(b.parent(), nullptr);
}

}  // namespace
}  // namespace fizz::test
