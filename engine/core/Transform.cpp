/*
 * Works out world poses on demand by walking up the parent chain and combining the stored local
 * position, rotation and scale. No world value is cached, so a change to a parent shows in its
 * descendants at the next call, and each query costs one step per ancestor. The world setters go
 * the other way: they undo the parent's pose and store a local value. Euler angles exist only at
 * the interface; they are turned into quaternions on the way in and read back from a rotation
 * matrix on the way out.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {
namespace {

void RefuseNonFinite(const GameObject& owner, std::string_view what) {
    Debug::LogWarning("refused a non-finite {} for '{}'", what, owner.Name());
}

float WrapDegrees(float d) {
    // fmod keeps the sign of its input, so a negative remainder is moved up by a full turn: -90
    // gives 270 and 450 gives 90.
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d;
}

}  // namespace

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. EulerFromQuaternion reads its matrix elements on the
    // assumption of this order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuaternion(const glm::quat& q) {
    // Inverse of Y * X * Z: read the rotation matrix's elements.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = -m[2][1];
    float x = 0, y = 0, z = 0;
    // Near a pitch of 90 degrees either way (beyond about 89.2), yaw and roll turn about the same
    // axis and the elements used below shrink toward zero. The other branch then gives the whole
    // turn to yaw: pitch 90, yaw 30, roll 10 reads back as 90, 20, 0. The limit also keeps the
    // argument of asin within its domain.
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

Transform* Transform::Parent() const {
    GameObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

int Transform::ChildCount() const { return static_cast<int>(owner_.Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = owner_.Children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return &children[static_cast<std::size_t>(index)]->GetTransform();
}

// Follows the first child whose name matches at each level and never goes back to try a sibling of
// the same name. Empty parts and "." are skipped, so "a//b" equals "a/b" and an empty path gives
// this transform itself. ".." has no special meaning and is looked up as a child's name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : current->owner_.Children()) {
            if (child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The world pose must be taken before Reparent, since these calls walk the parent chain and
    // would afterwards give the pose under the new parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    owner_.Reparent(parent ? &parent->GetGameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Transform* p = Parent();
        const glm::vec3 ps = p ? p->LossyScale() : glm::vec3(1.0f);
        // World scale is divided by the new parent's on each axis: 2 under a parent of 4 becomes
        // 0.5. An axis where the parent's scale is zero cannot be divided, so it takes the world
        // value as it is.
        localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
}

int Transform::SiblingIndex() const { return owner_.SiblingIndex(); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (!IsFinite(p)) {
        RefuseNonFinite(owner_, "position");
        return;
    }
    localPosition_ = p;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    if (!IsFinite(q)) {
        RefuseNonFinite(owner_, "rotation");
        return;
    }
    localRotation_ = glm::normalize(q);
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (!IsFinite(s)) {
        RefuseNonFinite(owner_, "scale");
        return;
    }
    localScale_ = s;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, and after that the parent's
    // matrix. Another order would let the scale stretch the translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis without regard to rotations between the levels, so it is exact only
// while the axes line up. With a parent scaled (2, 1, 1) and a child turned 90 degrees about Z,
// this gives 2 for the child's X, although that axis lies along the parent's unscaled Y.
glm::vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!IsFinite(p)) {
        RefuseNonFinite(owner_, "position");
        return;
    }
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const glm::quat& q) {
    if (!IsFinite(q)) {
        RefuseNonFinite(owner_, "rotation");
        return;
    }
    const Transform* parent = Parent();
    // The parent's inverse goes on the left to cancel its turn: a world yaw of 120 under a parent
    // yawed 90 is stored as 30. Normalizing keeps rounding errors from building up in the stored
    // quaternion.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuaternion(Rotation()); }
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuaternion(localRotation_); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuaternionFromEuler(d)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(QuaternionFromEuler(d));
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - Position();
    // A target at the transform's own position gives no direction, and normalizing it would divide
    // by zero, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) {
        return;
    }
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // A view along `up` leaves no sideways axis to build from. Looking from (0, 5, 0) at the
    // origin with the default up gives a dot product of -1 and takes this path.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) {
        up = glm::vec3(0, 0, 1);
    }
    // The left-handed variant maps +Z onto `f`, in agreement with Forward.
    SetRotation(glm::quatLookAtLH(f, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation_ * QuaternionFromEuler(eulerDegrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // The fourth component of 1 lets the matrix's translation take part.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Unlike TransformPoint, leaves out position and scale, so the vector keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

}  // namespace engine
