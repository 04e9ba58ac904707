/*
 * Builds objects into a scene's ownership tree, finds them by name or path, and gives game code
 * free functions over the current engine. A root is owned by its scene and a child by its parent
 * object, so the raw pointers and references handed out here own nothing. Scene loading,
 * destruction and the move to persistence are passed straight to the engine, while creation and
 * lookup do their work here. Instantiate runs on top of CreateObject and brackets the template's
 * build step between two engine calls.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Clearing in the body destroys the object trees while the scene's other members still exist.
Scene::~Scene() { roots_.clear(); }

Object& Scene::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<Object> owned(new Object(std::move(name), this));
    // Taken before ownership moves into a list; moving the unique_ptr does not move the object, so
    // the reference stays good.
    Object& obj = *owned;
    if (parent) {
        Object& p = parent->object();
        obj.parent_ = &p;
        obj.transform().parent_ = parent;
        parent->hasChildren_ = true;
        // The parent's scene replaces the one given to the constructor, so a child shares its
        // parent's scene even when this is called on another one.
        obj.scene_ = p.scene_;
        p.children_.push_back(std::move(owned));
        // A child of an inactive parent starts inactive, and the engine is then not notified of an
        // activation.
        obj.activeInHierarchy_ = p.activeInHierarchy_;
    } else {
        roots_.push_back(std::move(owned));
        obj.activeInHierarchy_ = true;
    }
    // No hook list changes: the new object's only component, its transform, has no hooks.
    if (auto* e = Engine::currentOrNull())
        if (obj.activeInHierarchy_) e->NotifyActivated(obj);
    return obj;
}

// Returns a snapshot, so adding roots while looping over it is harmless, but a pointer dangles
// once its object is destroyed.
std::vector<Object*> Scene::GetRootGameObjects() const {
    std::vector<Object*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void SceneManager::AddScene(int buildIndex, std::string name, SceneBuilder builder) {
    Engine::current().AddScene(buildIndex, std::move(name), std::move(builder));
}

int SceneManager::sceneCountInBuildSettings() { return Engine::current().sceneCount(); }

void SceneManager::LoadScene(int buildIndex) { Engine::current().RequestLoad(buildIndex); }
void SceneManager::LoadScene(const std::string& name) { Engine::current().RequestLoad(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::current().RequestLoad(buildIndex, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::current().RequestLoad(name, op);
    return op;
}

Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

Object& CreateObject(std::string name, Transform* parent) {
    if (parent && parent->object().scene()) return parent->object().scene()->CreateObject(std::move(name), parent);
    return Engine::current().activeScene().CreateObject(std::move(name), parent);
}

void Destroy(Object& obj, float delay) { Engine::current().Destroy(obj, delay); }
void Destroy(Component& c, float delay) { Engine::current().Destroy(c, delay); }

void DontDestroyOnLoad(Object& obj) {
    if (obj.parentObject()) {
        LogWarning("DontDestroyOnLoad only works for root objects: {}", obj.name);
        return;
    }
    Engine::current().MoveToPersistent(obj);
}

// Without a parent the copy is placed at the origin, unrotated; with one it takes the parent's
// position and rotation.
Object& Instantiate(const Prefab& prefab, Transform* parent) {
    return Instantiate(prefab, parent ? parent->position() : Vector3(0.0f),
                       parent ? parent->rotation() : math::Identity(), parent);
}

Object& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    Engine& e = Engine::current();
    e.BeginConstruction();
    Object& obj = CreateObject(prefab.name + "(Clone)", parent);
    if (prefab.build) {
        prefab.build(obj);
    } else {
        LogError("Instantiate: the template \"{}\" is empty", prefab.name);
    }
    // Set again because the build function receives the object and may have renamed it.
    obj.name = prefab.name + "(Clone)";
    // Applied after the build, so the requested placement overrides whatever the template set on
    // its root.
    obj.transform().SetPositionAndRotation(position, rotation);
    e.EndConstruction(&obj);
    return obj;
}

namespace {
// Depth-first, parent before children. An inactive object ends the search of its whole branch
// unless inactive ones are included.
Object* FindIn(Object& o, std::string_view name, bool includeInactive) {
    if (!includeInactive && !o.activeInHierarchy()) return nullptr;
    if (o.name == name) return &o;
    for (const auto& c : o.children())
        if (Object* f = FindIn(*c, name, includeInactive)) return f;
    return nullptr;
}

// Splits at the first slash: "A/B/C" looks for a root "A", then asks its transform for "B/C". "A/"
// leaves no rest and yields the root itself. When several roots share the name, a failed lookup
// under one moves on to the next.
Object* FindPath(std::string_view path, bool includeInactive) {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : Engine::current().loadedScenes()) {
        for (const auto& r : s->roots()) {
            if (r->name != rootName) continue;
            if (!includeInactive && !r->activeInHierarchy()) continue;
            Object* o = r.get();
            if (!rest.empty()) {
                Transform* t = o->transform().Find(rest);
                o = t ? &t->object() : nullptr;
            }
            if (o && (includeInactive || o->activeInHierarchy())) return o;
        }
    }
    return nullptr;
}

Object* FindAny(std::string_view nameOrPath, bool includeInactive) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath, includeInactive);
    for (Scene* s : Engine::current().loadedScenes())
        for (const auto& r : s->roots())
            if (Object* f = FindIn(*r, nameOrPath, includeInactive)) return f;
    return nullptr;
}
}  // namespace

Object* Find(std::string_view nameOrPath) { return FindAny(nameOrPath, false); }
Object* FindIncludingInactive(std::string_view nameOrPath) { return FindAny(nameOrPath, true); }

void ForEachObject(const std::function<void(Object&)>& fn) { Engine::current().VisitObjects(fn); }

}  // namespace engine
