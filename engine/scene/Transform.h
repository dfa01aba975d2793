#pragma once
// Transform: position, rotation and scale of an object relative to its parent.
// World values are computed from the parent chain when first asked for and
// kept until this transform or one above it changes: a change marks this
// transform and everything below it stale, so a read costs nothing when
// nothing moved and one step up the chain when only the parent did.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;
    // A copy has the original's local values; its world values are worked out
    // again under its own parent.
    Transform(const Transform& other);
    Transform& operator=(const Transform&) = delete;

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { StoreLocalRotation(glm::normalize(q)); }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes

    glm::mat4 localToWorldMatrix() const { return WorldMatrix(); }
    glm::mat4 worldToLocalMatrix() const { return InverseMatrix(); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy.
    Transform* parent() const;
    // Moves this object under parent (null: to its scene's root). With
    // keepWorldPosition the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    // A number that moves on whenever the world position, rotation or scale
    // may have changed since a world value was last read (this transform's
    // own change or one above it). Whoever keeps something worked out from
    // the world values compares it to know when to work it out again.
    uint32_t worldVersion() const { return worldVersion_; }

    std::string TypeName() const override { return "Transform"; }

private:
    friend class World;  // attaches copied trees under a parent

    // The world values that are out of date. A stale value is stale below
    // too, so marking stops where a transform is already marked.
    enum Stale : uint8_t {
        StaleMatrix = 1,
        StaleInverse = 2,
        StalePosition = 4,
        StaleRotation = 8,
        StaleScale = 16,
        StaleAll = 31,
    };
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& InverseMatrix() const;
    void StoreLocalRotation(const glm::quat& q);
    // This transform's own values changed (`own`: what that makes stale here).
    void Changed(uint8_t own);
    // Its parent changed: every world value is stale here and below.
    void Reparented() { Changed(StaleAll); }
    static void MarkStale(Transform& t, uint8_t stale);

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable uint8_t stale_ = StaleAll;
    uint32_t worldVersion_ = 0;
};

// Helpers for Euler angles in degrees, applied in the order Z, X, Y
// (roll, then pitch, then yaw), the usual convention for a y-up world.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
