// Scenes: a scene owns its root objects. Scenes are registered by build index and name with a
// builder that fills a fresh scene; loads are applied at the start of the next frame.
#pragma once

#include "engine/core/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    // A new root object (or a child of parent). Awake and OnEnable run at once unless the scene is
    // being built or an Instantiate is running, in which case they run when that ends.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    std::vector<Object*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Object;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<Object>> roots_;
    // The components of this scene that may still have per-frame hooks, in scene order, kept by
    // the Engine: rebuilt when dirty, appended to when a component joins at the scene's end,
    // pruned when components are destroyed or drop a hook.
    struct HookLists {
        std::vector<Component*> update, fixed, late, gui;
        bool dirty = true;
    };
    HookLists hookLists_;
};

using SceneBuilder = std::function<void(Scene&)>;

// An object template: a builder that fills a fresh object. Instantiate names the clone
// "<name>(Clone)" and runs its creation and enable steps before returning.
struct Prefab {
    std::string name;
    std::function<void(Object&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// The state of an asynchronous scene load.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager {
public:
    static void AddScene(int buildIndex, std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    // Loads replace the active scene at the start of the next frame. Unknown scenes are logged.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
};

// Object helpers that act on the current engine.
Object& CreateObject(std::string name, Transform* parent = nullptr);
// Marks the object (or the component) for destruction at the end of the frame, or after
// `delay` scaled seconds. Destroying twice is harmless.
void Destroy(Object& obj, float delay = 0.0f);
void Destroy(Component& c, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.0f) {
    if (r) Destroy(*r, delay);
}
// Keeps a root object (and its children) across scene loads; a child object is refused with a warning.
void DontDestroyOnLoad(Object& obj);
Object& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
Object& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);
// Clones by calling the template's builder; an empty template gives an empty object and an error.

// First active object with this name ("a/b" for a path from a root) in any loaded scene.
Object* Find(std::string_view nameOrPath);
// Like Find, inactive objects included.
Object* FindIncludingInactive(std::string_view nameOrPath);

// Visits every object of every loaded scene in scene order (inactive included).
void ForEachObject(const std::function<void(Object&)>& fn);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject([&](Object& o) {
        if (found || (!includeInactive && !o.activeInHierarchy())) return;
        found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject([&](Object& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (T* c : o.GetComponents<T>()) out.push_back(c);
    });
    return out;
}

}  // namespace engine
