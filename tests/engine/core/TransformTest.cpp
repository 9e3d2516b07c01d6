/*
 * Tests how a transform combines its local pose with those of its ancestors, and what reparenting
 * and reordering do to it. The expected values are worked out by hand and compared through
 * ExpectNear, since rotations leave small rounding errors. Order among siblings, change tracking
 * and the active state are checked through the same parent and child links.
 */
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Compares by distance, so eps bounds the whole offset and not each axis. The message prints both
// points, because the distance alone would not show which axis is wrong.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(Distance(a, b), 0, eps) << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x
                                        << "," << b.y << "," << b.z << ")";
}

class Transforms : public enginetest::WorldFixture {};

TEST_F(Transforms, WorldPoseComposesDownTheHierarchy) {
    Transform& parent = Make("p").GetTransform();
    Transform& child = Make("c", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and
    // moves to (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // A direction is only rotated and keeps its length, while a vector is scaled as well and comes
    // out as (2, 0, 0).
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    const Vec3 viaMatrices = MultiplyPoint3x4(
        child.WorldToLocalMatrix(), MultiplyPoint3x4(child.LocalToWorldMatrix(), {1, 2, 3}));
    ExpectNear(viaMatrices, {1, 2, 3});
}

TEST_F(Transforms, ReparentingKeepsOrResetsTheWorldPose) {
    Transform& a = Make("a").GetTransform();
    Transform& b = Make("b").GetTransform();
    Transform& item = Make("item").GetTransform();
    a.SetPosition({5, 0, 0});
    b.SetPositionAndRotation({0, 3, 0}, Euler(0, 0, 90));
    item.SetPosition({1, 1, 1});

    item.SetParent(&a);
    ExpectNear(item.Position(), {1, 1, 1});
    ExpectNear(item.LocalPosition(), {-4, 1, 1});
    item.SetParent(&b, true);
    ExpectNear(item.Position(), {1, 1, 1});
    // With false the local pose is kept and the world pose changes. The item was at (-2, -1, 1)
    // relative to b, so under a at (5, 0, 0) it moves to (3, -1, 1).
    item.SetParent(&a, false);
    ExpectNear(item.Position(), b.InverseTransformPoint({1, 1, 1}) + Vec3(5, 0, 0));
    item.SetParent(nullptr);
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(item.SiblingIndex(), 2) << "back at the end of the roots";
}

TEST_F(Transforms, SiblingOrderCanBeSet) {
    Transform& parent = Make("p").GetTransform();
    Transform& x = Make("x", &parent).GetTransform();
    Transform& y = Make("y", &parent).GetTransform();
    Transform& z = Make("z", &parent).GetTransform();
    x.SetAsLastSibling();
    EXPECT_EQ(parent.Children(), (std::vector<Transform*>{&y, &z, &x}));
    x.SetAsFirstSibling();
    // The order is x, y, z at this point; moving z to index 1 pushes y to the end.
    z.SetSiblingIndex(1);
    EXPECT_EQ(parent.Children(), (std::vector<Transform*>{&x, &z, &y}));
    EXPECT_EQ(y.SiblingIndex(), 2);
    EXPECT_EQ(parent.Find("z"), &z);
    EXPECT_EQ(parent.Find("nope"), nullptr);
}

TEST_F(Transforms, ChangeVersionFollowsAncestors) {
    Transform& parent = Make("p").GetTransform();
    Transform& child = Make("c", &parent).GetTransform();
    const uint32_t before = child.ChangeVersion();
    parent.SetPosition({0, 1, 0});
    // The child itself was not touched, but its world pose moved with the parent. Code that caches
    // by version relies on this; only a difference is promised here, not an amount.
    EXPECT_NE(child.ChangeVersion(), before);
}

TEST_F(Transforms, ReparentingIntoAnInactiveParentDeactivates) {
    SceneObject& off = Make("off");
    off.SetActive(false);
    SceneObject& item = Make("item");
    item.GetTransform().SetParent(&off.GetTransform());
    // The item's own flag is unchanged; only the state combined with its parents is off.
    EXPECT_TRUE(item.ActiveSelf());
    EXPECT_FALSE(item.ActiveInHierarchy());
}

TEST_F(Transforms, LookAtAndRotateAround) {
    Transform& t = Make("t").GetTransform();
    t.LookAt({0, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    t.SetPosition({1, 0, 0});
    t.RotateAround({0, 0, 0}, vec3::Up, 90);
    // A quarter turn about the up axis carries +X to -Z, the same sense in which Euler(0, 90, 0)
    // carries +Z to +X.
    ExpectNear(t.Position(), {0, 0, -1});
}

}  // namespace
