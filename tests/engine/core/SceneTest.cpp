/*
 * Tests what a scene guarantees about its objects: when destroyed ones vanish from references and
 * lookups, how objects are found by type or path, and how the hierarchy changes. Most tests build
 * a small tree in the fixture's scene and check it directly, stepping the engine only where the
 * end of a frame matters. Recorder and its journal come in where lifecycle calls are part of the
 * result.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

// Has no behaviour of its own. It gives the type lookups something to find and shows whether two
// instances share state.
struct Marker : Component {
    int value = 0;
};

// The engine is declared after the clock it is built with, so it is also destroyed first.
class SceneTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the scene, whose teardown still reports
    ManualClock clock;
    Engine engine{clock};
    Scene& scene = engine.scene();
};

TEST_F(SceneTest, RefReadsNullRightAfterDestroyAndStaysNullAfterFree) {
    GameObject& object = scene.CreateGameObject("A");
    Marker& marker = object.AddComponent<Marker>();
    Ref<GameObject> objectRef = object;
    Ref<Marker> markerRef = marker;
    // A reference to a derived type converts to one of its base, and must read null together with
    // the original.
    Ref<Component> baseRef = markerRef;

    Destroy(object);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(baseRef.Get(), nullptr);
    EXPECT_TRUE(markerRef == nullptr);
    // Access through a dead reference throws, even though the component's memory has not been
    // freed yet.
    EXPECT_THROW(markerRef->value = 1, NullReferenceError);
    // Still reachable by pointer until the end of the frame...
    EXPECT_EQ(scene.roots().size(), 1u);
    // The end of this frame frees the object. The references must still answer null without
    // touching its memory.
    engine.Step();
    // ...and gone after it.
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_FALSE(objectRef);
}

TEST_F(SceneTest, DestroyImmediateFreesAtOnce) {
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    Ref<GameObject> childRef = child;
    // Sits on the child while the parent is destroyed, so its calls show that destruction reaches
    // down the tree.
    Recorder& recorder = child.AddComponent<Recorder>(journal, "c");
    (void)recorder;
    journal.Take();

    DestroyImmediate(parent);

    // No frame was stepped, so both calls ran inside DestroyImmediate.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_EQ(scene.Find("C"), nullptr);
}

TEST_F(SceneTest, DestroyedObjectCountsAsNoneForLookups) {
    GameObject& object = scene.CreateGameObject("A");
    object.AddComponent<Marker>();
    Destroy(object);
    // Passing true includes inactive objects, so null here can only come from the destruction. No
    // frame has run, so the object is still waiting to be freed.
    EXPECT_EQ(scene.FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(scene.Find("A"), nullptr);
}

TEST_F(SceneTest, RefsCompareByObject) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    Ref<GameObject> first = a;
    // Built from a pointer, where the others are built from references. Both forms must compare
    // equal for the same object.
    Ref<GameObject> again = &a;
    Ref<GameObject> other = b;
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == other);
    DestroyImmediate(a);
    DestroyImmediate(b);
    EXPECT_TRUE(first == other);  // both none now
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    Marker& marker = child.AddComponent<Marker>();
    // The child's own flag stays on. It is the parent that makes it inactive in the hierarchy.
    parent.SetActive(false);

    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(true), &marker);
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(true), &marker);
    EXPECT_EQ(parent.GetComponentsInChildren<Marker>(true).size(), 1u);
    // The search begins at the object itself, so it returns the child's own transform and not the
    // parent's.
    EXPECT_EQ(child.GetComponentInParent<Transform>(true), &child.transform());
}

TEST_F(SceneTest, FindResolvesPathsThatSkipLevels) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    GameObject& home = scene.CreateGameObject("UIMobileHome", &canvas.transform());
    GameObject& layout = scene.CreateGameObject("Layout", &home.transform());
    // Layout stands between UIMobileHome and this button, so a path that names only those two has
    // to skip a level.
    GameObject& button = scene.CreateGameObject("BtnDesign", &layout.transform());
    GameObject& other = scene.CreateGameObject("UITipWindow", &canvas.transform());
    GameObject& otherButton = scene.CreateGameObject("BtnDesign", &other.transform());
    other.SetActive(false);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Each part of a path may match at any depth below the previous match, but not outside it:
    // "UITipWindow/Layout" finds nothing because Layout is under UIMobileHome.
    const Case cases[] = {
        {"UIMobileHome/BtnDesign", &button},
        {"Canvas/UIMobileHome/Layout/BtnDesign", &button},
        {"BtnDesign", &button},  // first in depth-first order
        {"UITipWindow/BtnDesign", &otherButton},  // inactive objects are found
        {"UITipWindow/Layout", nullptr},
        {"Nothing", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Find(c.path), c.expected) << c.path;
}

TEST_F(SceneTest, FindBacktracksPastAFirstMatchWithoutTheRest) {
    GameObject& first = scene.CreateGameObject("Item");
    scene.CreateGameObject("Label", &first.transform());
    GameObject& second = scene.CreateGameObject("Item");
    GameObject& icon = scene.CreateGameObject("Icon", &second.transform());
    // The first "Item" has only a Label, so the search has to give it up and try the second.
    EXPECT_EQ(scene.Find("Item/Icon"), &icon);
}

TEST_F(SceneTest, PrefabBuildsFreshHierarchies) {
    GameObject& list = scene.CreateGameObject("List", nullptr, TransformKind::Rect);
    // A prefab is a function that builds a new tree under the given parent. The return type must
    // be written out: without it the lambda would return a copy of the Marker.
    Prefab<Marker> row = [this](Transform& parent) -> Marker& {
        GameObject& root = scene.CreateGameObject("Row", &parent, TransformKind::Rect);
        scene.CreateGameObject("Label", &root.transform(), TransformKind::Rect);
        return root.AddComponent<Marker>();
    };
    Marker& a = row(list.transform());
    Marker& b = row(list.transform());
    // Set after both rows exist, so a shared Marker would show up in b.
    a.value = 1;
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(list.transform().childCount(), 2);
    // Each new row goes to the end of its parent's children, so the second has index 1.
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    EXPECT_NE(b.transform().Find("Label"), nullptr);
}

TEST_F(SceneTest, AddingRectTransformReplacesThePlainOneInPlace) {
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& object = scene.CreateGameObject("A", &parent.transform());
    GameObject& child = scene.CreateGameObject("C", &object.transform());
    object.transform().localPosition = {3, 4, 5};

    // An object cannot change its type, so a new transform takes the place of the old one. The
    // links from both sides, the parent's child list and the child's parent, must then lead to the
    // new one. The checks below fetch transforms again instead of using earlier references.
    RectTransform& rect = object.AddComponent<RectTransform>();

    EXPECT_EQ(&object.transform(), &rect);
    EXPECT_EQ(object.rectTransform(), &rect);
    EXPECT_EQ(rect.parent(), &parent.transform());
    EXPECT_EQ(&parent.transform().GetChild(0), &rect);
    EXPECT_EQ(child.transform().parent(), &rect);
    // The parent was never moved, so the world position equals the local one set before the
    // replacement.
    EXPECT_EQ(rect.position(), (Vector3{3, 4, 5}));
    // A second request returns the existing RectTransform and replaces nothing.
    EXPECT_EQ(&object.AddComponent<RectTransform>(), &rect);
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
    GameObject& parent = scene.CreateGameObject("P");
    Transform& a = scene.CreateGameObject("A", &parent.transform()).transform();
    Transform& b = scene.CreateGameObject("B", &parent.transform()).transform();
    Transform& c = scene.CreateGameObject("C", &parent.transform()).transform();
    // Turns A, B, C into B, C, A.
    a.SetAsLastSibling();
    EXPECT_EQ(&parent.transform().GetChild(0), &b);
    EXPECT_EQ(&parent.transform().GetChild(2), &a);
    // Turns B, C, A into C, B, A, so B moves from index 0 to 1.
    c.SetSiblingIndex(0);
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_THROW(parent.transform().GetChild(3), std::out_of_range);
}

TEST_F(SceneTest, ReparentingUnderInactiveParentDisablesAndBack) {
    GameObject& inactive = scene.CreateGameObject("Hidden");
    inactive.SetActive(false);
    GameObject& object = scene.CreateGameObject("A");
    object.AddComponent<Recorder>(journal, "a");
    journal.Take();

    // Changes only activity inherited from the parent. The object's own flag stays on, so moving
    // it back to the root enables it without a SetActive call.
    object.transform().SetParent(&inactive.transform());
    EXPECT_FALSE(object.activeInHierarchy());
    object.transform().SetParent(nullptr);
    EXPECT_TRUE(object.activeInHierarchy());
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(SceneTest, ReparentingUnderOwnDescendantIsRefused) {
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    // The call returns without throwing and leaves both links as they were. Accepting it would
    // close a loop in which a walk up the parents never ends.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(SceneTest, SceneTeardownCallsDisableAndDestroy) {
    Journal outside;
    {
        // A second engine is used because its life must end inside the test. The journal is
        // declared outside the block so it can still be read afterwards.
        ManualClock otherClock;
        Engine other(otherClock);
        other.scene().CreateGameObject("A").AddComponent<Recorder>(outside, "a");
        // Drops Awake and OnEnable, leaving only the teardown calls.
        outside.Take();
    }
    EXPECT_EQ(outside.Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
}  // namespace engine::test
