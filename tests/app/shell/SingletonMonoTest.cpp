/*
 * Checks how SingletonMono finds, creates and replaces the one manager of a type. Instance() gives
 * back the remembered manager while it is alive; otherwise it searches the scene set in
 * ActiveScene and, finding none, creates an object named after the type. The scene pointer and
 * each type's ins are static, so they are reset around tests to keep one test's scene from
 * reaching the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/shell/ActiveScene.h"
#include "app/shell/SingletonMono.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace app {

namespace shelltest {
// Used only for its type name, as is Holder; neither is ever created.
class PhotoManager : public SingletonMono<PhotoManager> {};
template <typename T>
class Holder {};
}  // namespace shelltest

namespace {

class SceneManager : public SingletonMono<SceneManager> {
public:
    int unloads = 0;

protected:
    void OnUnload() override { ++unloads; }
};

// A type of its own for the tests without the fixture, so their ins is separate from
// SceneManager's.
class OffSceneManager : public SingletonMono<OffSceneManager> {};

// One running scene made the active one; the instance is forgotten between tests.
class SingletonMonoFixture : public testing::Test {
protected:
    // The engine member is already constructed when this body runs, so its scene can be made
    // active here.
    SingletonMonoFixture() {
        SceneManager::ins = nullptr;
        ActiveScene::Set(&scene());
    }
    // Runs before the engine member is destroyed, so the active scene is dropped while it still
    // exists.
    ~SingletonMonoFixture() override {
        ActiveScene::Set(nullptr);
        SceneManager::ins = nullptr;
    }

    engine::Scene& scene() { return engine.scene(); }
    SceneManager& Place(const std::string& objectName) {
        return scene().CreateGameObject(objectName).AddComponent<SceneManager>();
    }
    // Passing true counts managers on inactive objects too, which the test with an inactive object
    // relies on.
    std::size_t ManagersInScene() { return engine.scene().FindObjectsOfType<SceneManager>(true).size(); }

    engine::ManualClock clock;
    engine::Engine engine{clock};
};

TEST_F(SingletonMonoFixture, PlacedManagerRegistersNothingUntilFirstAccess) {
    SceneManager& placed = Place("Managers");
    engine.Step();
    // A whole frame has run and ins is still empty: a placed manager does not register itself,
    // only Instance() does.
    EXPECT_FALSE(SceneManager::ins);

    EXPECT_EQ(&SceneManager::Instance(), &placed);
    EXPECT_EQ(SceneManager::ins.Get(), &placed);
    EXPECT_EQ(ManagersInScene(), 1u);
}

TEST_F(SingletonMonoFixture, FindsAManagerOnAnInactiveObject) {
    SceneManager& placed = Place("Managers");
    placed.gameObject().SetActive(false);

    EXPECT_EQ(&SceneManager::Instance(), &placed);
    EXPECT_EQ(ManagersInScene(), 1u);
}

TEST_F(SingletonMonoFixture, MissingManagerIsCreatedNamedAfterItsTypeAndKept) {
    SceneManager& created = SceneManager::Instance();

    EXPECT_EQ(created.gameObject().name, "SceneManager");
    EXPECT_EQ(scene().Find("SceneManager"), &created.gameObject());
    EXPECT_EQ(&SceneManager::Instance(), &created);
    engine.StepFrames(2);
    EXPECT_EQ(&SceneManager::Instance(), &created);
    EXPECT_EQ(ManagersInScene(), 1u);
}

TEST_F(SingletonMonoFixture, ManagerCreatedWhileTheAppRunsSurvivesSceneChanges) {
    EXPECT_TRUE(SceneManager::Instance().survivesSceneChange);
}

TEST_F(SingletonMonoFixture, DestroyedInstanceCountsAsNone) {
    SceneManager& first = SceneManager::Instance();
    // Takes effect on the instance at once although the object is removed later, so the next
    // access must already create a new manager.
    engine::Destroy(first.gameObject());

    // Still in memory until the frame ends, but no longer the instance.
    SceneManager& second = SceneManager::Instance();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.gameObject().name, "SceneManager");
    engine.Step();
    EXPECT_EQ(&SceneManager::Instance(), &second);
    // The step has removed the first manager, leaving only its replacement.
    EXPECT_EQ(ManagersInScene(), 1u);
}

TEST_F(SingletonMonoFixture, AfterTheInstanceIsDestroyedAnotherPlacedOneIsFound) {
    SceneManager& first = Place("First");
    SceneManager& second = Place("Second");
    ASSERT_EQ(&SceneManager::Instance(), &first);

    // No frame is stepped here; the next access has to notice the loss and search the scene again.
    engine::DestroyImmediate(first.gameObject());

    EXPECT_EQ(&SceneManager::Instance(), &second);
}

TEST_F(SingletonMonoFixture, DuplicatesAreLeftAloneAndTheFirstMadeWins) {
    SceneManager& first = Place("First");
    SceneManager& second = Place("Second");

    EXPECT_EQ(&SceneManager::Instance(), &first);
    engine.Step();
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(ManagersInScene(), 2u);
}

TEST_F(SingletonMonoFixture, UnloadCallsTheHook) {
    SceneManager& manager = SceneManager::Instance();
    manager.Unload();
    // The hook runs on each call, and unloading neither destroys the manager nor gives up its
    // place as the instance.
    manager.Unload();
    EXPECT_EQ(manager.unloads, 2);
    EXPECT_EQ(&SceneManager::Instance(), &manager);
}

TEST(SingletonMono, ManagerCreatedOutsideARunIsNotMarkedToSurvive) {
    // A bare scene with no engine around it, unlike the fixture, so a manager made here is not
    // marked to survive.
    engine::Scene scene;
    ActiveScene::Set(&scene);
    OffSceneManager::ins = nullptr;

    EXPECT_FALSE(OffSceneManager::Instance().survivesSceneChange);

    // The scene is a local variable, so the pointer to it is cleared before it goes out of scope.
    ActiveScene::Set(nullptr);
    OffSceneManager::ins = nullptr;
}

TEST(SingletonMono, WithoutAnActiveSceneAccessFails) {
    ActiveScene::Set(nullptr);
    OffSceneManager::ins = nullptr;
    EXPECT_THROW(OffSceneManager::Instance(), std::logic_error);
}

TEST(SingletonMono, CreatedObjectIsNamedWithoutScopesOrTemplateArguments) {
    struct Case {
        const std::type_info& type;
        const char* name;
    };
    // Template arguments have to be dropped before scopes: in the Holder case the last scope
    // separator lies inside the argument, and cutting there first would leave part of PhotoManager
    // instead of Holder.
    const Case cases[] = {
        {typeid(SceneManager), "SceneManager"},
        {typeid(shelltest::PhotoManager), "PhotoManager"},
        {typeid(shelltest::Holder<shelltest::PhotoManager>), "Holder"},
        {typeid(int), "int"},
    };
    for (const Case& c : cases) EXPECT_EQ(SingletonMonoBase::UnqualifiedTypeName(c.type), c.name);
}

}  // namespace
}  // namespace app
