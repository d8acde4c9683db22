// Scene objects: the order of hooks, activation through the hierarchy, deferred destruction.
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context.h"

namespace {

using engine::GameObject;

// Records hook calls as text and checks them against the exact order the scene must give. A
// Recorder appends its id and the hook's name to the log it points at, which the fixture shares
// among its recorders. Adding an object already runs hooks, so tests that look at a later step
// clear the log after building their objects. From there they drive the scene by hand through
// RunStarts, RunUpdate and EndFrame, and compare the log or the state of the tree.
struct Recorder : engine::Behaviour {
  std::vector<std::string>* log;
  std::string id;
  Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
  void Awake() override { log->push_back(id + ".awake"); }
  void Start() override { log->push_back(id + ".start"); }
  void OnEnable() override { log->push_back(id + ".enable"); }
  void OnDisable() override { log->push_back(id + ".disable"); }
  void Update() override { log->push_back(id + ".update"); }
};

struct SceneFixture : ::testing::Test {
  engine::Context context;
  engine::Scene scene{context};
  std::vector<std::string> log;

  // The active flag is set before the object joins the scene, so an inactive one never passes
  // through an enable. The scene or the parent owns the object afterwards, and the returned
  // reference points at that owned object.
  GameObject& Make(const std::string& id, GameObject* parent = nullptr, bool active = true) {
    auto o = std::make_unique<GameObject>(id);
    o->SetActive(active);
    o->AddComponent<Recorder>(&log, id);
    return parent ? parent->AddChild(std::move(o)) : scene.Add(std::move(o));
  }
};

TEST_F(SceneFixture, AddingATreeAwakensEveryObjectBeforeEnablingAny) {
  auto root = std::make_unique<GameObject>("a");
  root->AddComponent<Recorder>(&log, "a");
  auto child = std::make_unique<GameObject>("b");
  child->AddComponent<Recorder>(&log, "b");
  root->AddChild(std::move(child));
  // The tree is complete before it enters the scene, so this one call must awaken parent and child
  // before it enables either. An OnEnable hook can then rely on the Awake of the whole tree.
  scene.Add(std::move(root));
  EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "b.awake", "a.enable", "b.enable"}));
}

TEST_F(SceneFixture, StartRunsOnceBeforeTheFirstUpdateAndWaitsForActivation) {
  GameObject& a = Make("a");
  GameObject& b = Make("b", nullptr, false);
  log.clear();
  scene.RunStarts();
  scene.RunUpdate();
  // The second round proves that a.start is logged once for two updates, while the inactive b logs
  // nothing.
  scene.RunStarts();
  scene.RunUpdate();
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update", "a.update"}));
  log.clear();
  // Activation enables at once, but the start waits for the next RunStarts.
  b.SetActive(true);
  scene.RunStarts();
  EXPECT_EQ(log, (std::vector<std::string>{"b.enable", "b.start"}));
  (void)a;
}

TEST_F(SceneFixture, DeactivatingAParentDisablesActiveChildrenOnly) {
  GameObject& p = Make("p");
  Make("c1", &p);
  Make("c2", &p, false);
  log.clear();
  p.SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"p.disable", "c1.disable"}));
  // The child keeps its own flag while the parent hides it. That flag brings c1 back with the
  // parent and leaves c2 off.
  EXPECT_FALSE(p.FindChild("c1")->activeInHierarchy());
  EXPECT_TRUE(p.FindChild("c1")->activeSelf());
  log.clear();
  p.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p.enable", "c1.enable"}));
}

TEST_F(SceneFixture, SettingTheSameActiveStateRunsNoHook) {
  GameObject& a = Make("a");
  log.clear();
  a.SetActive(true);
  EXPECT_TRUE(log.empty());
}

TEST_F(SceneFixture, DestroyDisablesAtOnceAndFreesAtFrameEnd) {
  GameObject& p = Make("p");
  Make("c", &p);
  int freed = 0;
  scene.onObjectFreed.push_back([&](GameObject&) { ++freed; });
  scene.Destroy(p);
  scene.Destroy(*p.FindChild("c"));  // a child queued too must not be freed twice
  // Until EndFrame the object can still be found, so references taken earlier in the frame stay
  // usable.
  EXPECT_NE(scene.Find("p"), nullptr);
  EXPECT_FALSE(p.activeSelf());
  scene.EndFrame();
  EXPECT_EQ(scene.Find("p"), nullptr);
  EXPECT_EQ(freed, 2);
  scene.RunUpdate();  // no dangling behaviour left in the registry
}

TEST_F(SceneFixture, ReparentingMovesOwnershipAndKeepsWorldPositionWhenAsked) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  a.transform().localPosition = {10, 0, 0};
  b.transform().localPosition = {1, 2, 3};
  b.SetParent(&a, true);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(scene.roots().size(), 1u);
  EXPECT_NEAR(b.transform().position().x, 1, 1e-5);
  // The parent stands at x = 10, so keeping world x = 1 needs a local x of 1 - 10 = -9.
  EXPECT_NEAR(b.transform().localPosition.x, -9, 1e-5);
  b.SetParent(nullptr);
  EXPECT_EQ(scene.roots().size(), 2u);
}

TEST_F(SceneFixture, ReparentingUnderAnInactiveParentDisables) {
  GameObject& off = Make("off", nullptr, false);
  GameObject& b = Make("b");
  log.clear();
  b.SetParent(&off);
  EXPECT_EQ(log, (std::vector<std::string>{"b.disable"}));
}

TEST_F(SceneFixture, ObjectsCannotBecomeTheirOwnAncestor) {
  GameObject& a = Make("a");
  GameObject& b = Make("b", &a);
  a.SetParent(&b);
  // The refused call leaves both links as they were.
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST_F(SceneFixture, ComponentAddedInASceneIsAwokenAndEnabledAtOnce) {
  GameObject& a = Make("a");
  log.clear();
  a.AddComponent<Recorder>(&log, "late");
  EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "late.enable"}));
  EXPECT_NE(a.GetComponent<Recorder>(), nullptr);
}

}  // namespace
