#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // Yaw about y, then pitch about x, then roll about z (applied z first).
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Inverse of QuatFromEuler: R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];  // row 1, column 2 of R: -sin(x)
    // Rounding can push the sine slightly past 1, and asin would then return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees yaw and roll turn about the same axis, so only their
        // combination can be recovered. Roll is set to zero and yaw takes it all: pitch 90, yaw
        // 30, roll 10 reads back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        float& a = deg[i];
        // Brings each angle into 0 to 360, so -90 becomes 270. Values a hair below 360 are
        // rounding noise around zero and snap to 0.
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        if (a >= 359.9995f) a = 0.0f;
    }
    return deg;
}

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

namespace {
// Bit for bit, so that even a change of the sign of a zero is kept.
template <class T> bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// What a change of a transform's own values makes stale below it: every
// child's matrix and position, and its rotation or scale when the change was one.
constexpr uint8_t BelowOf(uint8_t own) {
    return static_cast<uint8_t>(1 | 2 | 4 | (own & (8 | 16)));
}
}  // namespace

void Transform::MarkStale(Transform& t, uint8_t stale) {
    if ((t.stale_ & stale) == stale) return;  // already marked, and so is everything below
    t.stale_ |= stale;
    ++t.worldVersion_;
    for (const auto& child : t.gameObject().children()) MarkStale(child->transform(), stale);
}

void Transform::Changed(uint8_t own) {
    const uint8_t fresh = static_cast<uint8_t>(own & ~stale_);
    if (!fresh) return;
    stale_ |= own;
    ++worldVersion_;
    const uint8_t below = BelowOf(own);
    for (const auto& child : gameObject().children()) MarkStale(child->transform(), below);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    Changed(StaleMatrix | StaleInverse | StalePosition);
}

void Transform::StoreLocalRotation(const glm::quat& q) {
    if (Same(q, localRotation_)) return;
    localRotation_ = q;
    Changed(StaleMatrix | StaleInverse | StaleRotation);
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    Changed(StaleMatrix | StaleInverse | StaleScale);
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { StoreLocalRotation(QuatFromEuler(degrees)); }

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

const glm::mat4& Transform::WorldMatrix() const {
    if (stale_ & StaleMatrix) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
        if (Transform* p = parent()) m = p->WorldMatrix() * m;
        world_ = m;
        stale_ &= static_cast<uint8_t>(~StaleMatrix);
    }
    return world_;
}

const glm::mat4& Transform::InverseMatrix() const {
    if (stale_ & StaleInverse) {
        inverse_ = glm::inverse(WorldMatrix());
        stale_ &= static_cast<uint8_t>(~StaleInverse);
    }
    return inverse_;
}

glm::vec3 Transform::position() const {
    if (stale_ & StalePosition) {
        Transform* p = parent();
        worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
        stale_ &= static_cast<uint8_t>(~StalePosition);
    }
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* p = parent())
        SetLocalPosition(p->InverseTransformPoint(world));
    else
        SetLocalPosition(world);
}

glm::quat Transform::rotation() const {
    if (stale_ & StaleRotation) {
        Transform* p = parent();
        worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
        stale_ &= static_cast<uint8_t>(~StaleRotation);
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    if (Transform* p = parent())
        StoreLocalRotation(glm::normalize(glm::inverse(p->rotation()) * q));
    else
        StoreLocalRotation(glm::normalize(q));
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    if (stale_ & StaleScale) {
        Transform* p = parent();
        worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
        stale_ &= static_cast<uint8_t>(~StaleScale);
    }
    return worldScale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept
    // instead of normalizing a near-zero vector.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector almost parallel to the view direction cannot fix the roll, so the z axis stands
    // in, as when looking straight up with the default up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    StoreLocalRotation(glm::normalize(localRotation_ * QuatFromEuler(eulerDegrees)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(WorldMatrix() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(InverseMatrix() * glm::vec4(p, 1.0f));
}

size_t Transform::childCount() const { return gameObject().childCount(); }

Transform* Transform::GetChild(size_t index) const {
    GameObject* c = gameObject().GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = gameObject().FindChild(path);
    return c ? &c->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

namespace {
// Finds the list that owns the object: the parent's children, or the scene's roots. The public
// accessors return const lists and this free function is no friend of either class, hence the
// casts.
std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& o, Scene* scene) {
    if (o.parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(o.parent()->children());
    if (!scene) throw std::logic_error("template root " + o.name() + " has no owner list");
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene->roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    GameObject& o = gameObject();
    if (!o.parent() && !o.scene()) return 0;
    auto& list = OwnerList(o, o.scene());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &o) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& o = gameObject();
    if (!o.parent() && !o.scene()) return;
    auto& list = OwnerList(o, o.scene());
    int cur = GetSiblingIndex();
    auto owned = std::move(list[cur]);
    // The index counts positions after removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    list.erase(list.begin() + cur);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
    GameObject& o = gameObject();
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == o.parent()) return;
    if (newParent && newParent->IsChildOf(this))
        throw std::logic_error("cannot parent " + o.name() + " under its own descendant " + np->name());
    if (!o.parent() && !o.scene())
        throw std::logic_error("template root " + o.name() + " cannot be moved; copy it with Instantiate");
    // Templates and live objects never mix: a live object under a template
    // would lose its world, a template child in a scene would come alive.
    if (np && (np->scene() == nullptr) != (o.scene() == nullptr))
        throw std::logic_error("cannot move " + o.name() + " between a template and a scene; copy it with Instantiate");

    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();

    auto& from = OwnerList(o, o.scene());
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &o; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    Scene* targetScene = np ? np->scene() : o.scene();
    o.parent_ = np;
    if (np)
        np->children_.push_back(std::move(owned));
    else
        targetScene->roots_.push_back(std::move(owned));
    if (targetScene != o.scene()) o.SetSceneRecursive(targetScene);
    Reparented();

    if (keepWorldPosition) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    o.RefreshActive();
}

}  // namespace engine
