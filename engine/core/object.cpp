/*
 * Implements the scene tree: components attached to objects, transforms with cached world values,
 * and the moves that change parent, order or active state. Transform writes store local values and
 * mark the subtree stale; the next read of a world value recomputes it from the parent chain.
 * Ownership runs through the `children_` and `roots_` lists, while parent and scene pointers only
 * refer back, so both sides must change together. Changes to the active state, the enabled flag or
 * the component list are reported to the current engine if there is one; without one they still
 * take effect.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

// ---- Component ----

Component::~Component() = default;

const std::string& Component::name() const { return object_->name; }
bool Component::CompareTag(std::string_view tag) const { return object_->tag == tag; }
// object_ is null until the component is attached, so it is tested first.
bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
bool Component::pendingDestroy() const { return destroyQueued_ || (object_ && object_->pendingDestroy()); }

// The flag changes before the engine is told, and setting the same value again sends no second
// notice.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (auto* e = Engine::currentOrNull()) e->NotifyEnabled(*this, value);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails. "game::Car" is then cut to "Car".
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto pos = out.rfind("::");
    if (pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

// methods_ is null for a class without a static Methods function, which is treated like an unknown
// name. The component must already be attached, since the warning reads the object's name.
bool Component::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodTable::Fn* fn = methods_ ? methods_->find(method) : nullptr;
    if (!fn) {
        LogWarning("Method {}.{} not found on {}", typeName(), method, name());
        return false;
    }
    (*fn)(*this, arg);
    return true;
}

// ---- Transform ----

void Transform::UpdateWorld() const {
    const Transform* p = parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // Climbs until it meets an up-to-date ancestor, then computes downwards. With an unrotated
        // parent at (10,0,0) and scale 2, a child at local (1,0,0) lands at (12,0,0).
        if (p->worldDirty_) p->UpdateWorld();
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * (p->worldScale_ * localPosition_);
        // Normalized at each level, so rounding errors do not build up down a deep chain.
        worldRotation_ = math::Normalize(p->worldRotation_ * localRotation_);
        worldScale_ = p->worldScale_ * localScale_;
    }
    worldDirty_ = false;
}

// Runs only when hasChildren_ is set. Children that are already stale end their branch at once, so
// repeated writes without a read between them stay cheap.
void Transform::InvalidateSubtree() {
    for (const auto& child : object().children_) child->transform_->Invalidate();
}

void Transform::SetPosition(const Vector3& pos) {
    const Transform* p = parent();
    // Only local values are stored, so the world position is converted through the parent first.
    // Under the parent at (10,0,0) with scale 2, world (12,0,0) is stored as (1,0,0).
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    Touch();
}

void Transform::SetLocalPosition(const Vector3& pos) {
    localPosition_ = pos;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* p = parent();
    localRotation_ = math::Normalize(p ? math::Inverse(p->rotation()) * q : q);
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = math::Normalize(q);
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// Both calls convert through the parent alone, so their order does not affect the result.
// changeCount rises by two.
void Transform::SetPositionAndRotation(const Vector3& pos, const Quaternion& q) {
    SetPosition(pos);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return position() + rotation() * (lossyScale() * local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 s = lossyScale();
    Vector3 v = math::Inverse(rotation()) * (world - position());
    // An axis with zero scale has no inverse; it yields 0 instead of an infinity or NaN that would
    // spread to the whole subtree.
    return Vector3(s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0);
}

Vector3 Transform::TransformVector(const Vector3& local) const { return rotation() * (lossyScale() * local); }

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 s = lossyScale();
    Vector3 v = math::Inverse(rotation()) * world;
    return Vector3(s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (math::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(math::LookRotationOr(dir, rotation(), worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, multiplying on the left about
    // the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = math::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

// Swings the position around the point and turns the object by the same angle, so it keeps the
// same side towards the point. From (1,0,0), 180 degrees about the up axis through the origin
// leads to (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space space) {
    // TransformDirection applies rotation but no scale, so the distance moved equals the length of
    // delta even on a scaled object.
    if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

int Transform::childCount() const { return static_cast<int>(object().children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = object().children();
    if (index < 0 || index >= static_cast<int>(ch.size())) {
        LogWarning("GetChild({}) out of range on {} ({} children)", index, name(), ch.size());
        return nullptr;
    }
    return &ch[static_cast<size_t>(index)]->transform();
}

// Takes the first match at each level and does not go back: if the first "a" has no "b", "a/b"
// gives nullptr even when a second "a" has one. An empty path gives nullptr; a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* cur = this;
    while (!nameOrPath.empty()) {
        auto slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : cur->object().children()) {
            if (c->name == part) {
                next = &c->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    Object& self = object();
    // Objects without a parent are ordered in their scene's root list. With neither parent nor
    // scene the index is 0.
    const auto* siblings = self.parent_ ? &self.parent_->children_ : (self.scene_ ? &self.scene_->roots_ : nullptr);
    if (!siblings) return 0;
    for (size_t i = 0; i < siblings->size(); ++i)
        if ((*siblings)[i].get() == &self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    Object& self = object();
    auto* siblings = self.parent_ ? &self.parent_->children_ : (self.scene_ ? &self.scene_->roots_ : nullptr);
    if (!siblings || siblings->empty()) return;
    int cur = GetSiblingIndex();
    index = math::Clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    // The pointer is moved out first, so erasing the slot does not destroy the object. The index
    // is the final position: in A B C D, moving A to 2 gives B C A D.
    auto owned = std::move((*siblings)[static_cast<size_t>(cur)]);
    siblings->erase(siblings->begin() + cur);
    siblings->insert(siblings->begin() + index, std::move(owned));
    if (auto* e = Engine::currentOrNull()) e->MarkDirty();
}

// Relies on SetSiblingIndex clamping the huge index to the last slot.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Counts the transform as a child of itself, which SetParent uses to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object& self = object();
    if (newParent && newParent->IsChildOf(*this)) {
        LogWarning("SetParent: {} cannot become a child of its own descendant {}", self.name, newParent->name());
        return;
    }
    Object* newParentObj = newParent ? &newParent->object() : nullptr;
    if (newParentObj == self.parent_) return;
    // Read before any link changes, while the pose still follows from the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();

    auto& from = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &self; });
    if (it == from.end()) return;
    std::unique_ptr<Object> owned = std::move(*it);
    from.erase(it);

    // An object moved to the top level stays in its scene; otherwise it joins the new parent's
    // scene, along with its subtree.
    Scene* targetScene = newParentObj ? newParentObj->scene_ : self.scene_;
    if (newParentObj) newParentObj->children_.push_back(std::move(owned));
    else targetScene->roots_.push_back(std::move(owned));
    self.parent_ = newParentObj;
    parent_ = newParent;
    // Without this flag Invalidate would skip the subtree, and the child would keep old world
    // values when the parent moves.
    if (newParent) newParent->hasChildren_ = true;
    self.SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        // Needs the new parent_ already in place, because the setters convert through it. Scale is
        // not compensated: localScale_ stays, so lossyScale may change.
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed when the world pose is not kept: the local values are unchanged, but they now mean
    // something else under the new parent.
    Touch();
    bool wasActive = self.activeInHierarchy_;
    // A root counts as having an active parent. The engine is told last, when links, pose and
    // flags agree, and only if the effective state changed.
    self.RecomputeActive(newParentObj ? newParentObj->activeInHierarchy_ : true);
    if (auto* e = Engine::currentOrNull()) {
        e->MarkDirty();
        if (!wasActive && self.activeInHierarchy_) e->NotifyActivated(self);
        else if (wasActive && !self.activeInHierarchy_) e->NotifyDeactivated(self);
    }
}

// ---- Object ----

Object::Object(std::string n, Scene* scene) : name(std::move(n)), scene_(scene) {
    // The transform skips Attach, so the engine gets no notice of it, and its hooks are cleared
    // because it has no per-frame work. It must stay first in components_, which owns it;
    // transform_ is only a shortcut.
    auto t = std::make_unique<Transform>();
    t->object_ = this;
    t->hooks_ = 0;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

Object::~Object() {
    MarkDead();
    // Children go first, while the transform their own transforms point to still exists.
    children_.clear();
    // Components go in reverse order; the transform (first) last.
    while (!components_.empty()) components_.pop_back();
}

void Object::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    bool wasActive = activeInHierarchy_;
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    auto* e = Engine::currentOrNull();
    // Under an inactive parent only activeSelf_ changes: the object stays inactive in the
    // hierarchy and no notice is sent. The stored flag counts once the parent becomes active.
    if (!e || wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_) e->NotifyActivated(*this);
    else e->NotifyDeactivated(*this);
}

// Only updates flags, for the whole subtree; notifying the engine is left to the caller, which
// must save the old state beforehand.
void Object::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->RecomputeActive(activeInHierarchy_);
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void Object::Attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    reportHooks_ |= c->reports_;
    // Taken before the move, which leaves c null. The object link and the ownership are in place
    // before the engine hears of the component.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (auto* e = Engine::currentOrNull()) {
        if (ref.reports_) e->ReportHooksChanged();
        e->NotifyComponentAdded(ref);
    }
}

std::string Object::path() const {
    if (!parent_) return name;
    return parent_->path() + "/" + name;
}

}  // namespace engine
