// Objects, transforms and components: the scene tree the whole game lives in.
// An Object owns its children and its components; a Scene owns its root objects.
// Life-cycle hooks are called by the Engine in the order its README gives.
#pragma once

#include "engine/core/method_table.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Builds a tree in which each object holds its components in one list and its child objects in
// another, and answers typed searches over that tree. AddComponent constructs a component, records
// its method table and hands it to Attach; an attached component then reaches the tree through
// object_. The searches share one matching rule: dynamic_cast decides what fits, and components
// flagged destroyedCalled_ are passed over. Downward searches can stop at inactive objects while
// upward ones step past them, so the results depend on activeInHierarchy_ and the parent and child
// links agreeing with each other.
class Object;
class Transform;
class Scene;
class Engine;
class Collider;
struct Collision;

enum class Space { World, Self };

// Base of every component. Engine-side components (colliders, renderers) derive from it
// directly; game components derive from Behaviour.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    // object_ starts null and AddComponent constructs the component before calling Attach, so
    // neither this nor the component searches below may be used in a component's constructor.
    Object& object() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    // The component's own switch only: it can be true while the object is inactive.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Class name for logs (demangled, without namespaces).
    std::string typeName() const;
    const MethodTable* methodTable() const { return methods_; }
    // Calls a method of this component's table by name; false (and a warning) when absent.
    bool CallMethod(std::string_view method, const MethodArg& arg = {});

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool pendingDestroy() const;

    // Life cycle. Hooks a class does not override cost one call, after which the engine drops
    // the component from that hook's list.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions opt out by clearing their own bit: hooks_ starts at 15, and one base
    // Update call leaves 14, with the other three hooks untouched. An override that also calls
    // Component::Update clears the bit too, and so gives up its own updates.
    virtual void Update() { hooks_ &= ~kHookUpdate; }
    virtual void FixedUpdate() { hooks_ &= ~kHookFixedUpdate; }
    virtual void LateUpdate() { hooks_ &= ~kHookLateUpdate; }
    virtual void OnGUI() { hooks_ &= ~kHookGUI; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

    // One bit per hook, so a mask can clear one without disturbing the rest. A further hook of
    // this kind needs an unused power of two, such as 16, and must be added to the initial value
    // of hooks_.
    static constexpr unsigned kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4, kHookGUI = 8;
    unsigned hooks() const { return hooks_; }

    // Which physics report hooks the component's class overrides (found when it is added): the
    // physics world builds and delivers only the reports someone receives.
    static constexpr unsigned kReportTrigger = 1, kReportCollision = 2;
    unsigned reportHooks() const { return reports_; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    const MethodTable* methods_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyedCalled_ = false;
    bool destroyQueued_ = false;
    unsigned hooks_ = kHookUpdate | kHookFixedUpdate | kHookLateUpdate | kHookGUI;
    unsigned reports_ = 0;
};

namespace detail {

// A hook counts as overridden unless naming it on T finds Component's own public one (an override
// that is not public cannot be named from here, and counts too).
template <class T>
constexpr unsigned ReportHooksOf() {
    unsigned bits = 0;
    constexpr bool triggerNamed = requires { &T::OnTriggerEnter; &T::OnTriggerStay; &T::OnTriggerExit; };
    if constexpr (!triggerNamed) {
        bits |= Component::kReportTrigger;
    } else {
        using TriggerHook = void (Component::*)(Collider&);
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
            !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
            bits |= Component::kReportTrigger;
    }
    constexpr bool collisionNamed = requires { &T::OnCollisionEnter; &T::OnCollisionStay; &T::OnCollisionExit; };
    if constexpr (!collisionNamed) {
        bits |= Component::kReportCollision;
    } else {
        using CollisionHook = void (Component::*)(const Collision&);
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
            !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
            !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
            bits |= Component::kReportCollision;
    }
    return bits;
}

}  // namespace detail

class Transform final : public Component {
public:
    Vector3 position() const {
        if (worldDirty_) UpdateWorld();
        return worldPosition_;
    }
    void SetPosition(const Vector3& p);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion rotation() const {
        if (worldDirty_) UpdateWorld();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& q);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 lossyScale() const {
        if (worldDirty_) UpdateWorld();
        return worldScale_;
    }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::Forward; }
    Vector3 right() const { return rotation() * math::Right; }
    Vector3 up() const { return rotation() * math::Up; }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotationOr(f, rotation())); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Uses the rotation alone, so neither position nor scale affects the result; the inverse below
    // undoes exactly this step.
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return math::Inverse(rotation()) * world; }
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    // Turns forward towards the point; no change when the point is the position.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up);
    void LookAt(const Transform& target, const Vector3& worldUp = math::Up) { LookAt(target.position(), worldUp); }
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Translate(const Vector3& delta, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const;
    // Child by index; nullptr (and a warning) when out of range.
    Transform* GetChild(int index) const;
    // Direct child by name (inactive included, first in child order); "a/b" walks a path.
    Transform* Find(std::string_view nameOrPath) const;
    // Forwards to Find unchanged, so a path such as "a/b" works here as well.
    Transform* FindChild(std::string_view name) const { return Find(name); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    // Increases on every write of this transform's local values.
    uint64_t changeCount() const { return changes_; }
    // Increases whenever the world pose or scale may have changed since it was last read: a write
    // of this transform or of an ancestor, or a new parent. Reading it brings the cache up to date,
    // so the next change always shows.
    uint64_t worldVersion() const {
        if (worldDirty_) UpdateWorld();
        return worldVersion_;
    }

private:
    friend class Object;
    friend class Scene;
    // A local write: counted, and the world values of this transform and its subtree go stale.
    void Touch() {
        ++changes_;
        Invalidate();
    }
    // Marks the cached world values of this transform and its descendants stale. A stale
    // transform's descendants are always stale too, so the walk stops at the first stale one.
    void Invalidate() {
        if (worldDirty_) return;
        worldDirty_ = true;
        ++worldVersion_;
        if (hasChildren_) InvalidateSubtree();
    }
    void InvalidateSubtree();
    // Recomputes the world values from the parent's (brought up to date first).
    void UpdateWorld() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};
    uint64_t changes_ = 0;
    // World values, cached until a local write here or above.
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t worldVersion_ = 0;
    // The parent's transform (kept with the object's parent), and whether a child was ever added.
    Transform* parent_ = nullptr;
    bool hasChildren_ = false;
};

class Object final : public Lifetime {
public:
    // Name, tag and layer are plain fields: writing them runs no code, so nothing is notified of a
    // change.
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    ~Object() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool pendingDestroy() const { return pendingDestroy_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& c = *owned;
        owned->methods_ = MethodTableOf<T>();
        owned->reports_ = detail::ReportHooksOf<T>();
        Attach(std::move(owned));
        return c;
    }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    // Calls f(T&) for each component GetComponentsInChildren would return, in the same order,
    // without building a list. f must not add or remove objects or components.
    template <class T, class F> void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
        VisitInChildren<T>(f, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The report hooks (Component::kReport*) some component of this object overrides.
    unsigned reportHooks() const { return reportHooks_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* parentObject() const { return parent_; }
    // "root/child/grandchild" from the scene root.
    std::string path() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    Object(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* s);
    void RecomputeActive(bool parentActive);

    // Calls f(T&) on the components of type T here and below, depth first, until f returns true
    // (a stop); true when stopped.
    template <class T, class F>
    bool VisitInChildren(F& f, bool includeInactive) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Object>> children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    unsigned reportHooks_ = 0;
};

// ---- small accessors on every per-frame path ----

inline Transform& Component::transform() const { return object_->transform(); }
inline Transform* Transform::parent() const { return parent_; }

// ---- templates ----

template <class T>
T* Object::GetComponent() const {
    // The first match in list order wins. The cast also accepts classes derived from T, and T may
    // be an interface that does not itself derive from Component. Disabled components and inactive
    // objects still count.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled_) out.push_back(t);
    return out;
}

template <class T, class F>
bool Object::VisitInChildren(F& f, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (const auto& c : components_) {
        auto* t = dynamic_cast<T*>(c.get());
        if (!t || c->destroyedCalled_) continue;
        if constexpr (std::is_same_v<decltype(f(*t)), bool>) {
            if (f(*t)) return true;
        } else {
            f(*t);
        }
    }
    for (const auto& child : children_)
        if (child->VisitInChildren<T>(f, includeInactive)) return true;
    return false;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto first = [&found](T& t) {
        found = &t;
        return true;
    };
    VisitInChildren<T>(first, includeInactive);
    return found;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto collect = [&out](T& t) { out.push_back(&t); };
    VisitInChildren<T>(collect, includeInactive);
    return out;
}

// Starts at this object and climbs to the root, so a match on the object itself comes before one
// on a parent.
template <class T>
T* Object::GetComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->parent_) {
        // The starting object is searched even when inactive, unlike in the downward search; only
        // inactive ancestors are skipped. The climb goes on past them: with an inactive parent and
        // an active grandparent, the grandparent is still checked.
        if (!includeInactive && !o->activeInHierarchy_ && o != this) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

// These search from the owning object, so a component looking for its own type can get itself
// back, or an earlier one of that type in the list.
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return object_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return object_->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponents() const { return object_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return object_->GetComponentsInChildren<T>(inc);
}

}  // namespace engine
