/*
 * Assembles the job, house and pet systems on top of a finished gameplay rig and runs the scripted
 * police fight. AddJobsHomePet calls one builder per system; each creates its manager, places its
 * world markers from the city layout, and wires panel buttons to manager methods by name. The
 * officer pack is a prefab, so its officers exist only once a pack is spawned. DemoPoliceFight
 * shares no reference with the jobs code: it finds spawned packs by their object name, which ties
 * it to kOfficerPackName.
 */
#include "content/jobs_home_pet.h"

#include "content/demo_npcs.h"
#include "content/ui_helpers.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_manager.h"
#include "gameplay/home_manager.h"
#include "gameplay/jobs_manager.h"
#include "gameplay/pet_follower.h"
#include "npc/npc_ai.h"

#include <algorithm>

namespace content {

namespace {

using engine::Vector3;

// With the default strikeDamage of 40 an officer takes three strikes: 40 and 80 fall short of 100,
// 120 passes it.
constexpr float kOfficerHealth = 100.0f;

// The position is set in world space after parenting, so callers can pass city coordinates
// whatever the parent's own position is.
engine::Object& Marker(engine::Transform& parent, const std::string& name, const Vector3& at) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.transform().SetPosition(at);
    return o;
}

// The corner of block `id` nearest the centre block, `in` m inside the block's edge.
Vector3 InnerCorner(const CityOptions& city, int id, float in) {
    const Vector3 c = BlockCenter(city, id);
    const Vector3 centre = BlockCenter(city, CentreBlock(city));
    // Distance from the block's centre to the corner along each axis. In a 50 m block, `in` = 4
    // gives 21 m and `in` = 8 gives 17 m. On an axis where the block lines up with the centre
    // block the test below is false, so the negative side is taken.
    const float half = city.blockSize * 0.5f - in;
    return c + Vector3(centre.x > c.x ? half : -half, 0.0f, centre.z > c.z ? half : -half);
}

// Gives a button a parent of its own. The four job buttons all take the name "DoJob", and only the
// holder's name tells their paths apart.
engine::Object& Holder(engine::Transform& parent, const std::string& name) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    o.layer = 5;
    return o;
}

void AddJobsPanel(engine::Transform& canvas, JobsManager& jobs) {
    engine::Object& panel = MakePanel(canvas, "jobsPanel", false);
    jobs.jobsPanel = panel;
    // The order matters: the index in this list is the argument each button passes to DoJob.
    const char* holders[] = {"PoliceJob", "TaxiJob", "PetJob", "MoreJobs"};
    for (int i = 0; i < 4; ++i) {
        engine::Button& b = MakeButton(Holder(panel.transform(), holders[i]).transform(), &jobs, "DoJob", i);
        // Only the first kJobCount buttons enter jobsBtn, so an index there equals the job number.
        // Buttons past that count still call DoJob with their index but are not tracked.
        if (i < JobsManager::kJobCount) jobs.jobsBtn.emplace_back(b);
    }
    MakeButton(panel.transform(), &jobs, "PlayMoreGameToUnlock");
    MakeButton(panel.transform(), &jobs, "CloseJobs");
    jobs.playMorePanel = MakePanel(canvas, "playMorePanel", false);
}

JobsManager& AddJobs(engine::Scene& scene, GameManager& gm, engine::Transform& canvas,
                     const CityOptions& city) {
    JobsManager& jobs = scene.CreateObject("JobsManager").AddComponent<JobsManager>();
    engine::Transform& areas = scene.CreateObject("JobAreas").transform();
    int k = 0;
    // Each block adds one fight area and one spawn point, so the two lists stay paired by index: 0
    // is block 3, 1 is block 9.
    for (int block : {3, 9}) {
        const std::string n = std::to_string(k++);
        jobs.policeFightArea.emplace_back(
            Marker(areas, "policeFightArea_" + n, InnerCorner(city, block, 4.0f)).transform());
        // This uses the same corner as the fight area but lies 4 m deeper on both axes, which puts
        // the pack about 5.7 m from the area's marker.
        jobs.policePackSpawnPoint.emplace_back(
            Marker(areas, "policePackSpawnPoint_" + n, InnerCorner(city, block, 8.0f)).transform());
    }
    engine::Object& taxi = Marker(areas, "carArea", InnerCorner(city, 1, 4.0f));
    taxi.AddComponent<engine::MeshRenderer>().mesh = "TaxiStand";
    jobs.carArea = taxi.transform();
    jobs.policerOfficerPack = PoliceOfficerPackPrefab();
    // This must equal the number of officers in one pack, so it shares the constant that
    // PoliceOfficerPackPrefab loops over.
    jobs.totalPolicemanInArea = kOfficersPerPack;
    AddJobsPanel(canvas, jobs);
    if (gm.playercanvas) MakeButton(gm.playercanvas->transform(), &jobs, "OpenJobs");
    return jobs;
}

HomeManager& AddHome(engine::Scene& scene, GameManager& gm, engine::Transform& canvas,
                     const CityOptions& city) {
    engine::Object& root = scene.CreateObject("HomeManager");
    HomeManager& home = root.AddComponent<HomeManager>();
    // The house stands back from block 4's east sidewalk, facing the centre block.
    const Vector3 c = BlockCenter(city, 4);
    // The door is 6 m inside the block's east edge and the house's origin a further 6 m west. In a
    // 50 m block that is 19 m and 13 m east of the block's centre.
    const Vector3 door = c + Vector3(city.blockSize * 0.5f - 6.0f, 0.0f, 0.0f);
    engine::Object& house = scene.CreateObject("House");
    house.transform().SetPosition(door + Vector3(-6.0f, 0.0f, 0.0f));
    house.AddComponent<engine::MeshRenderer>().mesh = "House";
    home.hosueLocation = Marker(root.transform(), "hosueLocation", door).transform();
    engine::Object& cam = Marker(root.transform(), "cam", door + Vector3(10.0f, 12.0f, 8.0f));
    cam.AddComponent<engine::Camera>();
    // Aimed only after both the house and the camera have their final positions; moving either one
    // later would need another LookAt.
    cam.transform().LookAt(house.transform().position());
    cam.SetActive(false);
    home.cam = cam;

    engine::Object& panel = MakePanel(canvas, "homePanel", false);
    MakeButton(panel.transform(), &home, "ViewHouse");
    MakeButton(panel.transform(), &home, "GoThere");
    MakeButton(panel.transform(), &home, "ClosePanel");
    home.homePanel = panel;
    // This is a separate root canvas rather than a panel of the main one, so it can be shown while
    // the player's canvas is hidden.
    engine::Object& view = MakeCanvas(scene, "homeCanvas");
    MakeButton(view.transform(), &home, "GoBack");
    view.SetActive(false);
    home.homeCanvas = view;
    home.playerCanvas = gm.playercanvas;
    if (gm.playercanvas) MakeButton(gm.playercanvas->transform(), &home, "OpenPanel");
    return home;
}

// Adds the leash's hand point as a child of the model, so it moves and turns with it. The offset
// is in the model's local space: 0.3 m to the side, 1 m up, 0.25 m forward. A missing model gives
// null, which AddPet stores as it is.
engine::Transform* HandAnchor(const engine::Ref<engine::Object>& model, const char* name) {
    if (!model) return nullptr;
    engine::Object& hand = engine::CreateObject(name, &model->transform());
    hand.transform().SetLocalPosition({0.3f, 1.0f, 0.25f});
    return &hand.transform();
}

PetFollower& AddPet(engine::Scene& scene, GameplayRig& rig) {
    engine::Object& root = scene.CreateObject("PetFollower");
    engine::Object& parent = engine::CreateObject("petParent", &root.transform());
    engine::Object& pet = engine::CreateObject("pet", &parent.transform());
    auto& agent = pet.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.25f;
    agent.height = 0.5f;
    auto& anim = pet.AddComponent<engine::Animator>();
    anim.controllerName = "PetController";
    anim.AddParameter("isWalking", engine::AnimatorControllerParameterType::Bool);
    engine::CreateObject("PetBody", &pet.transform()).AddComponent<engine::SkinnedMeshRenderer>().mesh =
        "Pet";
    parent.SetActive(false);  // shown by the pet job or a pickup
    // The leash hangs under the root, beside petParent, so hiding petParent does not hide the
    // leash.
    auto& leash = engine::CreateObject("stringLine", &root.transform()).AddComponent<engine::LineRenderer>();
    leash.startWidth = leash.endWidth = 0.02f;

    // The script sits on the root, which stays active; on petParent it would be switched off
    // together with the hidden pet.
    PetFollower& follower = root.AddComponent<PetFollower>();
    follower.pet = pet;
    follower.petParent = parent;
    follower.petAnimator = anim;
    follower.stringLine = leash;
    if (rig.male) follower.boyPlayer = rig.male->transform();
    if (rig.female) follower.girlPlayer = rig.female->transform();
    follower.boyHandAnchor = HandAnchor(rig.male, "boyHandAnchor");
    follower.girlHandAnchor = HandAnchor(rig.female, "girlHandAnchor");
    return follower;
}

}  // namespace

engine::Prefab PoliceOfficerPackPrefab() {
    return {kOfficerPackName, [](engine::Object& pack) {
                engine::Scene& scene = engine::SceneManager::GetActiveScene();
                // Offsets from the pack's origin, forming a triangle. The array is sized by
                // kOfficersPerPack, so raising that constant also calls for a new entry here.
                const Vector3 posts[kOfficersPerPack] = {{-1.5f, 0, 0}, {1.5f, 0, 0}, {0, 0, 1.5f}};
                for (int i = 0; i < kOfficersPerPack; ++i) {
                    const std::string name = "PoliceOfficer_" + std::to_string(i + 1);
                    NpcOptions o;
                    o.name = name;
                    o.armed = true;
                    o.police = true;
                    o.bulletDamage = 2.0f;
                    engine::Object& officer = BuildNpc(scene, o);
                    // BuildNpc makes the officer in the scene, so it is moved under the pack
                    // afterwards. Its local position is then set to the post's, which makes
                    // officer and post coincide.
                    officer.transform().SetParent(&pack.transform(), false);
                    officer.transform().SetLocalPosition(posts[i]);
                    // Its guard post moves with the pack to wherever the pack is made.
                    engine::Object& post = engine::CreateObject(name + "_Post", &pack.transform());
                    post.transform().SetLocalPosition(posts[i]);
                    if (auto* brain = officer.GetComponent<NPC_AI>()) {
                        // A single waypoint at the officer's own starting place leaves it no other
                        // point to patrol to.
                        brain->waypoints = {post.transform()};
                        brain->maxHealth = kOfficerHealth;
                    }
                }
            }};
}

void DemoPoliceFight::Methods(engine::MethodTable& m) {
    // InvokeRepeating in Start looks the method up by this string, so the two names must stay the
    // same.
    m.add("Strike", &DemoPoliceFight::Strike);
}

void DemoPoliceFight::Start() {
    // An interval of zero or less turns the scripted fight off. Otherwise the first strike check
    // comes one interval after the start.
    if (interval > 0.0f) InvokeRepeating("Strike", interval, interval);
}

// Polls for packs and deals one blow at most. A pack spawned at 10.2 s and first seen at 10.5 s is
// struck from about 13.5 s; with the default values its three officers need nine strikes, the last
// near 17.5 s.
void DemoPoliceFight::Strike() {
    const float now = engine::Time::time();
    const std::string clone = std::string(kOfficerPackName) + "(Clone)";
    // Entries whose pack has been destroyed must go first, because the strike loop below
    // dereferences each remaining one.
    std::erase_if(packs_, [](const auto& p) { return !p.first; });
    // Only root objects are searched, so a pack spawned under a parent would not be found.
    for (engine::Object* root : object().scene()->GetRootGameObjects()) {
        if (root->name != clone) continue;
        // A pack already listed keeps its first-seen time; adding it again on each poll would give
        // it duplicate entries.
        const bool known =
            std::any_of(packs_.begin(), packs_.end(), [root](const auto& p) { return p.first == root; });
        if (!known) packs_.emplace_back(root, now);
    }
    for (const auto& [pack, seen] : packs_) {
        // Packs still within their grace period are passed over. One whose officers are all dead
        // falls through as well, so the blow goes to the next pack in order of first sighting.
        if (now - seen < strikeAfter) continue;
        for (NPC_AI* officer : pack->GetComponentsInChildren<NPC_AI>()) {
            if (officer->isDead()) continue;
            officer->TakeDamage(strikeDamage);
            return;  // one strike per call
        }
    }
}

// Needs a rig with a GameManager and a canvas; without either it builds nothing and returns empty
// references. Run it before FillSeatHud, which looks up the OpenJobs and OpenPanel buttons made
// here.
JobsHomePet AddJobsHomePet(engine::Scene& scene, GameplayRig& rig, const CityOptions& city) {
    JobsHomePet out;
    GameManager* gm = rig.gm.get();
    if (!gm || !rig.canvas) return out;
    engine::Transform& canvas = rig.canvas->transform();
    out.jobs = AddJobs(scene, *gm, canvas, city);
    out.home = AddHome(scene, *gm, canvas, city);
    out.pet = AddPet(scene, rig);
    out.fight = scene.CreateObject("DemoPoliceFight").AddComponent<DemoPoliceFight>();
    return out;
}

}  // namespace content
