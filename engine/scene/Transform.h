#pragma once
// Transform: position, rotation and scale of an object relative to its parent.
// World values are computed from the parent chain on request.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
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

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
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

    std::string TypeName() const override { return "Transform"; }

private:
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Helpers for Euler angles in degrees, applied in the order Z, X, Y
// (roll, then pitch, then yaw), the usual convention for a y-up world.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
