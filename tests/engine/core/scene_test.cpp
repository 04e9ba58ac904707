// Scene loads: by index and name, next-frame application, survivors, asynchronous loads.
#include "trace.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using coretest::Lines;
using coretest::Only;
using coretest::Trace;
using coretest::Traced;
using engine::Object;
using engine::SceneManager;
using engine::testing::World;

namespace {

// Registers three scenes, each with one traced root: index 1 is "Scene1" with Root1, which traces
// as "s1". Scene 0 is loaded and stepped once, then the trace is cleared, so the start-up calls of
// s0 do not show in the tests.
struct Scenes : ::testing::Test {
    void SetUp() override {
        Trace().clear();
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the builder runs at load time, also after
            // this loop has ended.
            w.engine().AddScene(i, "Scene" + std::to_string(i), [i](engine::Scene& s) {
                s.CreateObject(fmt::format("Root{}", i)).AddComponent<Traced>(fmt::format("s{}", i));
            });
        }
        w.engine().LoadNow(0);
        w.StepFrames(1);
        Trace().clear();
    }
    World w;
};

int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex(); }

}  // namespace

TEST_F(Scenes, ALoadByIndexOrNameIsAppliedAtTheNextFrame) {
    SceneManager::LoadScene(1);
    EXPECT_EQ(ActiveIndex(), 0);
    w.StepFrames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scene1");
    // The old scene is torn down completely before the new one wakes. The missing "s0.Update"
    // shows that the load is applied ahead of that frame's updates, and the new root is started
    // and updated in the same frame.
    EXPECT_EQ(Trace(), (Lines{"s0.OnDisable", "s0.OnDestroy", "s1.Awake", "s1.OnEnable", "s1.Start", "s1.Update"}));
    SceneManager::LoadScene("Scene2");
    w.StepFrames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndNothingChanges) {
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    w.StepFrames(1);
    EXPECT_EQ(ActiveIndex(), 0);
    // One error for the unknown index and one for the unknown name.
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 2);
    EXPECT_EQ(Only("OnDestroy"), Lines{});
}

TEST_F(Scenes, TheLastRequestOfAFrameWins) {
    SceneManager::LoadScene(1);
    SceneManager::LoadScene(2);
    w.StepFrames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    // Scene 1 is not even built in passing, or "s1.Awake" would be listed too.
    EXPECT_EQ(Only("Awake"), (Lines{"s2.Awake"}));
}

TEST_F(Scenes, ReloadingTheActiveSceneBuildsItAfresh) {
    // The rebuilt root has the same name, so finding "Root0" alone proves nothing. The reference
    // to the old object must turn false.
    engine::Ref<Object> old(engine::Find("Root0"));
    SceneManager::LoadScene(ActiveIndex());
    w.StepFrames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(engine::Find("Root0"), nullptr);
    EXPECT_EQ(Only("Start"), (Lines{"s0.Start"}));
}

TEST_F(Scenes, SurvivorsKeepTheirStateAcrossLoads) {
    Object& keeper = w.Create("Keeper");
    Traced& k = keeper.AddComponent<Traced>("keeper");
    w.Create("Child", &keeper.transform()).AddComponent<Traced>("child");
    engine::DontDestroyOnLoad(keeper);
    w.StepFrames(1);
    auto marks = std::make_shared<int>(0);
    // The counter is a parameter, so the coroutine keeps its own shared copy for as long as it
    // lives.
    auto body = [](std::shared_ptr<int> m) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame{};
            ++*m;
        }
    };
    k.StartCoroutine(body(marks));
    k.InvokeRepeating("Missing", 0, 1);  // no table: refused, harmless
    Trace().clear();
    SceneManager::LoadScene(1);
    w.StepFrames(1);
    SceneManager::LoadScene(2);
    w.StepFrames(1);
    // Scene 2 is still active, so s2 is missing here. An entry for "keeper" or "child" would mean
    // that a load had destroyed a survivor.
    EXPECT_EQ(Only("OnDestroy"), (Lines{"s0.OnDestroy", "s1.OnDestroy"}));
    EXPECT_EQ(Only("Awake"), (Lines{"s1.Awake", "s2.Awake"}));
    // One update comes from the step before the trace was cleared and one from each of the two
    // loads: 1 + 2 = 3.
    EXPECT_EQ(k.updates, 3);  // updated every frame, never created or started again
    EXPECT_EQ(*marks, 2);
    EXPECT_NE(engine::Find("Keeper/Child"), nullptr);
}

TEST_F(Scenes, OnlyRootObjectsCanSurvive) {
    Object& parent = w.Create("Parent");
    Object& child = w.Create("Child", &parent.transform());
    // The child has a parent, so the call only logs a warning and the child goes with its scene.
    engine::DontDestroyOnLoad(child);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 1);
    engine::Ref<Object> ref(child);
    SceneManager::LoadScene(1);
    w.StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Scenes, AnAsyncLoadCompletesAtTheNextFrameEvenAtTimeScaleZero) {
    w.engine().SetTimeScale(0);
    auto op = SceneManager::LoadSceneAsync("Scene2");
    EXPECT_FALSE(op->isDone);
    w.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(ActiveIndex(), 2);
    // An unknown index still returns an operation that can be queried. Two frames are stepped, one
    // more than the successful load needed, so a false isDone is not just a matter of waiting.
    auto bad = SceneManager::LoadSceneAsync(9);
    w.StepFrames(2);
    EXPECT_FALSE(bad->isDone);  // never loads: logged
}

TEST_F(Scenes, ARoutineWaitingForAnAsyncLoadResumesOnceItIsDone) {
    Object& loader = w.Create("Loader");
    Traced& t = loader.AddComponent<Traced>("loader");
    // The routine belongs to this component, so its object must outlive the load that the routine
    // waits for.
    engine::DontDestroyOnLoad(loader);
    auto seen = std::make_shared<int>(-1);
    auto body = [](std::shared_ptr<int> seen) -> engine::Routine {
        auto op = SceneManager::LoadSceneAsync(1);
        auto done = [op] { return op->isDone; };
        co_await engine::WaitUntil(done);
        *seen = SceneManager::GetActiveScene().buildIndex();
    };
    w.engine().SetTimeScale(0);
    t.StartCoroutine(body(seen));
    w.StepFrames(1);
    // The value starts at -1, so 1 shows both that the routine got past its wait and that the new
    // scene was already active by then.
    EXPECT_EQ(*seen, 1);
}

namespace {
struct Worker : engine::Behaviour {
    static inline int calls = 0;
    // InvokeRepeating finds "Work" by its name in this table.
    static void Methods(engine::MethodTable& m) { m.add("Work", &Worker::Work); }
    void Work() { ++calls; }
};
}  // namespace

TEST_F(Scenes, WorkOfTheOldSceneEndsWithIt) {
    // The counter is static and would carry over from earlier use in the same process.
    Worker::calls = 0;
    Object& o = *engine::Find("Root0");
    Worker& wk = o.AddComponent<Worker>();
    wk.InvokeRepeating("Work", 0.5f, 0.5f);
    auto body = [](engine::Behaviour* self) -> engine::Routine {
        co_await engine::WaitSeconds{0.5f};
        ++Worker::calls;
    };
    wk.StartCoroutine(body(&wk));
    // A repeating call, a waiting routine and this delayed destruction are all pending when the
    // load removes the object. None of them may act on it afterwards, and the routine must not
    // stay counted as running.
    engine::Destroy(o, 0.5f);
    SceneManager::LoadScene(1);
    w.StepFrames(60);
    EXPECT_EQ(Worker::calls, 0);
    EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}

namespace {
// The single-service pattern: the first instance survives loads, later copies remove themselves.
struct Manager : engine::Behaviour {
    static inline engine::Ref<Manager> instance;
    static inline int starts = 0;
    void Awake() override {
        // The reference is false when it is empty or its object is gone. A later copy returns
        // before the assignment below, so it cannot replace the first instance.
        if (instance) {
            engine::Destroy(object());
            return;
        }
        instance = this;
        engine::DontDestroyOnLoad(object());
    }
    void Start() override { ++starts; }
};
}  // namespace

TEST(SceneSurvivors, TheFirstInstanceStaysAndLaterCopiesRemoveThemselves) {
    World w;
    Manager::instance = {};
    Manager::starts = 0;
    auto build = [](engine::Scene& s) {
        s.CreateObject("Level");
        s.CreateObject("AdsManager").AddComponent<Manager>();
    };
    // Both scenes share one builder, so every load creates another manager that has to remove
    // itself.
    w.engine().AddScene(0, "Start", build);
    w.engine().AddScene(1, "Menu", build);
    w.engine().LoadNow(0);
    engine::Ref<Manager> first = Manager::instance;
    for (int scene : {1, 0, 1}) {
        SceneManager::LoadScene(scene);
        w.StepFrames(2);
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(Manager::instance == first);
    // Three loads made three copies, yet the count stays at 1: a copy destroyed in Awake does not
    // reach Start.
    EXPECT_EQ(Manager::starts, 1);
    EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(first->object().scene(), &w.engine().persistentScene());
}
