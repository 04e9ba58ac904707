// Handles: absent once the target is destroyed, also by a parent's destruction or a scene unload.
#include "trace.h"

#include "engine/core/static_state.h"

#include <gtest/gtest.h>

using engine::Object;
using engine::Ref;
using engine::testing::World;

namespace {
class Marker : public engine::Behaviour {
public:
    static inline Ref<Marker> instance;  // "set on creation, never cleared"
    // A static outlives any one World, so its reset is registered here rather than left to a
    // destructor.
    static inline engine::StaticReset reset_{[] { instance = {}; }};
    // Runs inside AddComponent when the object is active, so the handle is set as soon as that
    // call returns.
    void Awake() override { instance = this; }
};
class Other : public engine::Behaviour {};
}  // namespace

TEST(Handles, ReadAsAbsentOnceTheTargetIsDestroyed) {
    World w;
    Object& parent = w.Create("Parent");
    Object& child = w.Create("Child", &parent.transform());
    Marker& m = child.AddComponent<Marker>();
    Ref<Object> parentRef(parent), childRef(child);
    Ref<Marker> markerRef(m);
    Ref<engine::Behaviour> asBase = markerRef;
    Ref<Marker> empty;

    // Handles of different static types are equal when they refer to the same component.
    EXPECT_TRUE(markerRef == asBase);
    EXPECT_TRUE(empty == nullptr);
    // As works like a checked cast: the target is a Marker, so asking for Other gives an absent
    // handle instead of an error.
    EXPECT_FALSE(asBase.As<Other>());
    EXPECT_TRUE(asBase.As<Marker>());
    engine::Destroy(parent);
    EXPECT_TRUE(childRef);  // destruction waits for the end of the frame
    w.StepFrames(1);
    // Destroying the parent takes the child and its component along, so all five read as absent,
    // even the static one that no code cleared.
    for (bool present : {bool(parentRef), bool(childRef), bool(markerRef), bool(asBase), bool(Marker::instance)})
        EXPECT_FALSE(present);
    EXPECT_TRUE(markerRef == nullptr);
    EXPECT_EQ(markerRef.get(), nullptr);
    // Testing a handle or calling get() on an absent one is quiet; only access through the arrow
    // throws.
    EXPECT_THROW((void)markerRef->name(), engine::MissingReference);
}

TEST(Handles, AComponentDestroyedAloneLeavesItsObject) {
    World w;
    Object& o = w.Create("O");
    Ref<Marker> m(o.AddComponent<Marker>());
    Ref<Object> obj(o);
    engine::Destroy(*m);
    w.StepFrames(1);
    EXPECT_FALSE(m);
    EXPECT_TRUE(obj);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
}

TEST(Handles, ReadAsAbsentAfterASceneUnloadExceptForSurvivors) {
    World w;
    Ref<Object> stays, goes;
    w.engine().AddScene(0, "First", [&](engine::Scene& s) {
        goes = Ref<Object>(s.CreateObject("Goes"));
        Object& keep = s.CreateObject("Stays");
        keep.AddComponent<Marker>();
        stays = Ref<Object>(keep);
    });
    w.engine().AddScene(1, "Second", [](engine::Scene& s) { s.CreateObject("New"); });
    w.engine().LoadNow(0);
    // The builder has filled both handles by now, since LoadNow does not wait for a frame. Only
    // this object is moved out of the load's reach.
    engine::DontDestroyOnLoad(*stays);
    engine::SceneManager::LoadScene(1);
    w.StepFrames(1);
    EXPECT_FALSE(goes);
    EXPECT_TRUE(stays);
    EXPECT_TRUE(Marker::instance);
    // A restart ends survivors too, which a scene load leaves alone.
    w.Restart();
    EXPECT_FALSE(stays);
    EXPECT_FALSE(Marker::instance);
}

TEST(Handles, AMissingReferenceInACallbackIsLoggedNotACrash) {
    World w;
    struct Reader : engine::Behaviour {
        Ref<Object> target;
        int reads = 0;
        void Update() override {
            ++reads;
            target->SetActive(false);  // throws once the target is gone
        }
    };
    Object& t = w.Create("Target");
    Reader& r = w.Create("Reader").AddComponent<Reader>();
    r.target = Ref<Object>(t);
    w.StepFrames(1);
    engine::Destroy(t);
    w.StepFrames(2);
    // The count goes up before the access that may throw, so all three frames are counted. In
    // frame 2 the target is only marked and can still be used, as it goes away at the end of that
    // frame.
    EXPECT_EQ(r.reads, 3);
    EXPECT_EQ(w.log().Count("Exception in Reader (Reader.Update)"), 1);  // only frame 3 finds it gone
}
