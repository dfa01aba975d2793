/*
 * Builds low-polygon dinosaurs out of spheres, tapered tubes, plates and boxes, with y up, the
 * ground at y 0 and the head towards +z. A species function usually calls QuadrupedBody or
 * BipedBody first, takes the neck base it returns and places head, arms and ornaments from there;
 * Builder paints each part and appends it to one mesh. Build finds the function by name, runs it
 * on a fresh Builder and returns the faceted result, which ByName offers under a "dino/" name and
 * RegisterAll puts in the engine's library.
 */
#include "app/meshes/DinoMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/meshes/PrimitiveMeshes.h"
#include "engine/render/MeshLibrary.h"

namespace app::meshes {
namespace {

// The first three are shades near white with a fourth component of 0, the last three colours of
// their own with 1. kBelly goes above 1.0, so these values are not confined to the range 0 to 1.
constexpr glm::vec4 kSkin{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 kBelly{1.25f, 1.2f, 1.1f, 0.0f};
constexpr glm::vec4 kDark{0.7f, 0.7f, 0.7f, 0.0f};
constexpr glm::vec4 kHorn{0.93f, 0.88f, 0.76f, 1.0f};
constexpr glm::vec4 kEye{0.05f, 0.05f, 0.05f, 1.0f};
constexpr glm::vec4 kClaw{0.25f, 0.22f, 0.2f, 1.0f};

// The rotation that turns +y onto dir.
glm::quat FromUp(glm::vec3 dir) {
    // dir must have unit length, since c is used as the cosine of the angle between the two.
    glm::vec3 up(0, 1, 0);
    float c = glm::dot(up, dir);
    // Straight down the cross product vanishes and s goes to 0, so the divisions below would fail;
    // half a turn about x does the job.
    if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
    glm::vec3 axis = glm::cross(up, dir);
    // s is twice the cosine of half the angle, which gives the quaternion without any
    // trigonometric call. For dir (0, 0, 1), c is 0, s is 1.414 and the result is (w 0.707, x
    // 0.707): 90 degrees about x.
    float s = std::sqrt((1.0f + c) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

// Collects parts into one mesh. Sizes are in metres of the game's scale: a
// medium dinosaur is about two units long.
class Builder {
public:
    void Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec4 color = kSkin, glm::vec3 eulerDeg = {}) {
        // Read from right to left: scaled, turned about its own centre, then moved. Doubling the
        // radii counts on Sphere being one unit across.
        glm::mat4 t = glm::translate(glm::mat4(1.0f), centre) * Rotation(eulerDeg) * glm::scale(glm::mat4(1.0f), radii * 2.0f);
        Add(PrimitiveMeshes::Sphere(6, 10), t, color);
    }
    // A tapered piece from a (radius r0) to b (radius r1).
    void Limb(glm::vec3 a, glm::vec3 b, float r0, float r1, glm::vec4 color = kSkin, int segments = 7) {
        glm::vec3 d = b - a;
        float len = glm::length(d);
        // Two equal ends have no direction, and dividing by len would give NaN, so such a piece is
        // left out.
        if (len < 1e-5f) return;
        glm::quat q = FromUp(d / len);
        // Only y is stretched, by the length; r0 and r1 go to Frustum as they are and so stay true
        // sizes however long the piece is.
        glm::mat4 t = glm::translate(glm::mat4(1.0f), a) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), {1.0f, len, 1.0f});
        Add(PrimitiveMeshes::Frustum(r0, r1, segments), t, color);
    }
    void Spike(glm::vec3 base, glm::vec3 tip, float radius, glm::vec4 color = kHorn) { Limb(base, tip, radius, 0.0f, color, 5); }
    // A plate standing on the back: base centre, height, base length along z,
    // the tip's lean along z (as a share of the length) and its thickness.
    void Plate(glm::vec3 base, float height, float length, float lean, float thickness, glm::vec4 color = kDark,
               float rollDeg = 0.0f) {
        // x is not scaled, so thickness keeps its size while height and length stretch the plate.
        // The roll turns it about its base, not its middle.
        glm::mat4 t = glm::translate(glm::mat4(1.0f), base) * Rotation({0, 0, rollDeg}) *
                      glm::scale(glm::mat4(1.0f), {1.0f, height, length});
        Add(PrimitiveMeshes::Plate(lean, thickness), t, color);
    }
    void Box(glm::vec3 centre, glm::vec3 size, glm::vec4 color = kSkin, glm::vec3 eulerDeg = {}) {
        glm::mat4 t = glm::translate(glm::mat4(1.0f), centre) * Rotation(eulerDeg) * glm::scale(glm::mat4(1.0f), size);
        Add(PrimitiveMeshes::Cube(), t, color);
    }
    // Two eyes on the sides of a head.
    void Eyes(glm::vec3 at, float halfWidth, float size) {
        for (float s : {-1.0f, 1.0f}) Ellipsoid({at.x + s * halfWidth, at.y, at.z}, glm::vec3(size), kEye);
    }
    // Four legs under a body, with feet.
    void QuadrupedLegs(float halfWidth, float frontZ, float backZ, float frontTop, float backTop, float radius) {
        // The hind legs are 15% thicker than the front ones. Both tops are meant to lie inside the
        // body, which hides the open joint.
        for (float s : {-1.0f, 1.0f}) {
            Leg({s * halfWidth, frontTop, frontZ}, radius);
            Leg({s * halfWidth, backTop, backZ}, radius * 1.15f);
        }
    }
    // Two legs with a thigh, a shin bent backwards and a foot with claws.
    void BipedLegs(float halfWidth, float hipY, float hipZ, float radius) {
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 hip{s * halfWidth, hipY, hipZ};
            // For hipY 1.0, hipZ -0.11 and radius 0.12 the knee is at y 0.5, z 0.04 and the ankle
            // at y 0.06, z -0.21: the knee sits ahead of the hip and the ankle behind it.
            glm::vec3 knee{s * halfWidth, hipY * 0.5f, hipZ + hipY * 0.15f};
            glm::vec3 ankle{s * halfWidth, radius * 0.5f, hipZ - hipY * 0.1f};
            Ellipsoid(hip, glm::vec3(radius * 1.6f, radius * 2.0f, radius * 2.2f));
            Limb(hip, knee, radius * 1.3f, radius * 0.8f);
            Limb(knee, ankle, radius * 0.8f, radius * 0.55f);
            // The box is centred at half its height, so its sole rests on y 0. The claw starts
            // inside its front end.
            Box({s * halfWidth, radius * 0.25f, ankle.z + radius * 1.2f}, {radius * 1.5f, radius * 0.5f, radius * 3.0f});
            Spike({s * halfWidth, radius * 0.25f, ankle.z + radius * 2.6f}, {s * halfWidth, 0.02f, ankle.z + radius * 3.4f},
                  radius * 0.3f, kClaw);
        }
    }
    // A tail from root backwards, drooping to droop height, in three tapering pieces.
    void Tail(glm::vec3 root, float length, float radius, float droop, float lift = 0.0f) {
        glm::vec3 prev = root;
        float r = radius;
        for (int i = 1; i <= 3; ++i) {
            float t = static_cast<float>(i) / 3.0f;
            // droop is the height at which the tip ends, not the distance it falls. lift adds an
            // arch that is 0 at both ends and highest halfway.
            glm::vec3 p{root.x, root.y + (droop - root.y) * t + lift * t * (1.0f - t) * 4.0f, root.z - length * t};
            // Each piece starts with the radius the last one ended on, so there is no step between
            // them: 0.35 goes to 0.253, 0.137 and 0.02. The added 0.02 keeps the tip from
            // shrinking to a point.
            float next = radius * (1.0f - t) + 0.02f;
            Limb(prev, p, r, next);
            prev = p;
            r = next;
        }
    }
    // Faceting is done once over all the parts, after the last one has been appended.
    MeshData Finish() const { return mesh_.Faceted(); }

private:
    // Angles are in degrees here and radians in glm. The calls in this file turn about one axis at
    // a time, so the order of the axes has not mattered so far.
    static glm::mat4 Rotation(glm::vec3 eulerDeg) {
        return glm::mat4_cast(glm::quat(glm::radians(eulerDeg)));
    }
    void Leg(glm::vec3 top, float radius) {
        // The leg leans slightly forward on its way to the ground, and the dark foot is pushed
        // further forward so that it shows in front.
        glm::vec3 foot{top.x, 0.0f, top.z + radius * 0.3f};
        Limb(top, foot, radius, radius * 0.8f);
        Ellipsoid({foot.x, radius * 0.3f, foot.z + radius * 0.3f}, {radius * 1.0f, radius * 0.35f, radius * 1.2f}, kDark);
    }
    // part is taken by value, so it can be painted here without touching the mesh it was copied
    // from.
    void Add(MeshData part, const glm::mat4& t, glm::vec4 color) {
        part.Paint(color);
        mesh_.Append(part, t);
    }
    MeshData mesh_;
};

// Shared body plans ---------------------------------------------------------

// A four-legged grazer: body, legs, tail; returns the neck base.
glm::vec3 QuadrupedBody(Builder& b, float length, float height, float width, float legHeight) {
    // The body reaches half its height below this centre, so its underside sits 0.05 of the height
    // lower than legHeight and the legs always run into it.
    float bodyY = legHeight + height * 0.45f;
    b.Ellipsoid({0, bodyY, 0}, {width * 0.5f, height * 0.5f, length * 0.5f});
    // Narrower and shorter than the body but reaching 0.04 of the height lower, so the belly
    // colour shows only underneath.
    b.Ellipsoid({0, bodyY - height * 0.18f, 0}, {width * 0.42f, height * 0.36f, length * 0.42f}, kBelly);
    b.QuadrupedLegs(width * 0.36f, length * 0.3f, -length * 0.28f, bodyY, bodyY, width * 0.16f);
    b.Tail({0, bodyY, -length * 0.42f}, length * 0.9f, height * 0.28f, legHeight * 0.6f);
    // This point lies just inside the front of the body, so a neck started here has no gap at its
    // root.
    return {0, bodyY + height * 0.1f, length * 0.45f};
}

// A two-legged walker: body tilted forward, legs, tail; returns the neck base.
glm::vec3 BipedBody(Builder& b, float length, float height, float hipY, float tailLength) {
    // Minus 12 degrees about x raises the front end, towards +z, and lowers the rear.
    b.Ellipsoid({0, hipY + height * 0.25f, length * 0.1f}, {height * 0.42f, height * 0.5f, length * 0.5f}, kSkin, {-12, 0, 0});
    b.Ellipsoid({0, hipY + height * 0.05f, length * 0.15f}, {height * 0.34f, height * 0.36f, length * 0.4f}, kBelly, {-12, 0, 0});
    // The feet stand at 0.32 of the height on either side of the middle; species that decorate the
    // feet have to repeat that number.
    b.BipedLegs(height * 0.32f, hipY, -length * 0.05f, height * 0.12f);
    b.Tail({0, hipY + height * 0.3f, -length * 0.3f}, tailLength, height * 0.35f, hipY * 0.7f);
    // For a length of 2.2, a height of 1.0 and a hip at 1.0 this is (0, 1.55, 1.1). Heads and
    // shoulders are given as offsets from it, so changing it moves them all.
    return {0, hipY + height * 0.55f, length * 0.5f};
}

// A short arm with a claw, hanging from the chest.
void Arms(Builder& b, glm::vec3 shoulder, float halfWidth, float length, float radius) {
    for (float s : {-1.0f, 1.0f}) {
        glm::vec3 top{s * halfWidth, shoulder.y, shoulder.z};
        // The hand hangs 0.7 of the length below the shoulder and 0.5 ahead of it, so the arm is
        // about 0.86 of length long.
        glm::vec3 hand{s * halfWidth * 1.1f, shoulder.y - length * 0.7f, shoulder.z + length * 0.5f};
        b.Limb(top, hand, radius, radius * 0.6f);
        b.Spike(hand, hand + glm::vec3(0, -length * 0.25f, length * 0.15f), radius * 0.4f, kClaw);
    }
}

// A head at position with a snout forward; returns the top of the head.
glm::vec3 Head(Builder& b, glm::vec3 at, float size, float snout, glm::vec4 color = kSkin) {
    b.Ellipsoid(at, {size * 0.45f, size * 0.45f, size * 0.55f}, color);
    // snout scales only how far this second ellipsoid stretches: with size 0.36 and snout 1.2 it
    // reaches 0.396 ahead of the head's centre.
    b.Ellipsoid(at + glm::vec3(0, -size * 0.1f, size * 0.5f), {size * 0.32f, size * 0.28f, size * 0.5f * snout}, color);
    b.Eyes(at + glm::vec3(0, size * 0.15f, size * 0.15f), size * 0.4f, size * 0.1f);
    // Slightly below the real top, which is at 0.45 of the size, so that crests and domes placed
    // here are rooted in the skull.
    return at + glm::vec3(0, size * 0.4f, 0);
}

// A bony frill behind the head of the horned species.
void Frill(Builder& b, glm::vec3 at, float radius) {
    // A thin disc, as its depth is 0.18 of the radius; the negative turn about x tips its upper
    // edge backwards.
    b.Ellipsoid(at, {radius, radius * 0.85f, radius * 0.18f}, kDark, {-30, 0, 0});
}

// Species ----------------------------------------------------------------

void Brachiosaurus(Builder& b) {
    // The extra front limbs at the end lie over the legs that QuadrupedBody has already made at x
    // 1.0 * 0.36 and z 2.4 * 0.3 = 0.72. Those literals have to follow if the body's width or
    // length changes.
    float legH = 1.1f;
    glm::vec3 neck = QuadrupedBody(b, 2.4f, 1.0f, 1.0f, legH);
    glm::vec3 neckTop = neck + glm::vec3(0, 2.2f, 0.7f);
    b.Limb(neck, neckTop, 0.3f, 0.13f, kSkin, 8);
    Head(b, neckTop + glm::vec3(0, 0.05f, 0.15f), 0.35f, 0.8f);
    // The front legs are the long ones: the back slopes down towards the tail.
    for (float s : {-1.0f, 1.0f}) b.Limb({s * 0.36f, legH + 0.5f, 0.72f}, {s * 0.36f, legH * 0.6f, 0.74f}, 0.17f, 0.17f);
}

void Iguanadon(Builder& b) {
    glm::vec3 neck = BipedBody(b, 1.8f, 0.8f, 0.75f, 1.5f);
    glm::vec3 head = neck + glm::vec3(0, 0.3f, 0.35f);
    b.Limb(neck, head, 0.22f, 0.14f);
    Head(b, head, 0.38f, 1.1f);
    // The hands end at x 0.308, y 0.555, z 1.075, and the spikes below start right beside them, at
    // 0.31, 0.57, 1.05. Changing the shoulder or the arm length means moving the spikes as well.
    Arms(b, neck + glm::vec3(0, -0.25f, -0.1f), 0.28f, 0.55f, 0.08f);
    // Thumb spikes.
    for (float s : {-1.0f, 1.0f})
        b.Spike({s * 0.31f, neck.y - 0.62f, neck.z + 0.15f}, {s * 0.33f, neck.y - 0.45f, neck.z + 0.3f}, 0.05f);
}

void Pachycephalosaurus(Builder& b) {
    glm::vec3 neck = BipedBody(b, 1.4f, 0.7f, 0.65f, 1.2f);
    glm::vec3 head = neck + glm::vec3(0, 0.25f, 0.25f);
    b.Limb(neck, head, 0.18f, 0.14f);
    glm::vec3 top = Head(b, head, 0.36f, 0.6f);
    // The thick dome with a ring of knobs.
    b.Ellipsoid(top + glm::vec3(0, 0.02f, -0.03f), {0.22f, 0.2f, 0.24f}, kDark);
    for (int i = 0; i < 6; ++i) {
        // Angles run from 180 to 360 degrees, where the sine is zero or negative, so the six knobs
        // go round the back of the head from one side to the other and leave the face free.
        float a = glm::radians(180.0f + 36.0f * static_cast<float>(i));
        b.Spike(top + glm::vec3(0.2f * std::cos(a), -0.02f, 0.2f * std::sin(a)),
                top + glm::vec3(0.3f * std::cos(a), -0.02f, 0.3f * std::sin(a)), 0.035f);
    }
    Arms(b, neck + glm::vec3(0, -0.2f, -0.05f), 0.22f, 0.3f, 0.05f);
}

void Parasaurolophus(Builder& b) {
    glm::vec3 neck = BipedBody(b, 1.9f, 0.85f, 0.8f, 1.6f);
    glm::vec3 head = neck + glm::vec3(0, 0.45f, 0.3f);
    b.Limb(neck, head, 0.22f, 0.13f);
    // The crest below starts a little under this point, inside the skull, and ends 0.75 behind it
    // and 0.35 above it.
    glm::vec3 top = Head(b, head, 0.36f, 1.2f);
    // The long hollow crest sweeping back from the head.
    b.Limb(top + glm::vec3(0, -0.05f, 0.05f), top + glm::vec3(0, 0.35f, -0.75f), 0.08f, 0.06f, kDark);
    Arms(b, neck + glm::vec3(0, -0.3f, -0.1f), 0.3f, 0.55f, 0.07f);
}

void Stegosaurus(Builder& b) {
    glm::vec3 neck = QuadrupedBody(b, 2.2f, 0.95f, 0.9f, 0.5f);
    // Small head held low.
    glm::vec3 head = neck + glm::vec3(0, -0.45f, 0.45f);
    b.Limb(neck, head, 0.25f, 0.12f);
    Head(b, head, 0.28f, 0.9f);
    // Two alternating rows of tall plates along the back, biggest in the middle.
    for (int i = 0; i < 7; ++i) {
        // t runs from 0 at the shoulders to 1 at the rump, taking z from 0.8 to -1.1 and the plate
        // height from 0.25 up to 0.65 at the fourth plate and back.
        float t = static_cast<float>(i) / 6.0f;
        float z = 0.8f - 1.9f * t;
        float h = 0.25f + 0.4f * std::sin(t * glm::pi<float>());
        float side = (i % 2 == 0) ? 0.08f : -0.08f;
        // The height of the body's upper surface at z, less 0.08 to sink the plate in. It repeats
        // the arguments given to QuadrupedBody: leg height 0.5, height 0.95 and half of the length
        // 2.2. At z -0.15 it gives about 1.32. The last plate is right at the body's end, where
        // rounding could make the root's argument negative, hence the max.
        float y = 0.5f + 0.95f * 0.45f + 0.95f * 0.5f * std::sqrt(std::max(0.0f, 1.0f - (z * z) / (1.1f * 1.1f))) - 0.08f;
        // The roll tips each plate away from the middle: a negative angle leans towards +x.
        b.Plate({side, y, z}, h, 0.35f, 0.1f, 0.05f, kDark, side > 0 ? -8.0f : 8.0f);
    }
    // Tail spikes.
    for (float s : {-1.0f, 1.0f}) {
        // The tail runs from z -0.924 to -2.904, so both pairs sit a little past its middle. Their
        // positions are fixed numbers and do not follow a change of body length.
        b.Spike({s * 0.05f, 0.45f, -2.0f}, {s * 0.4f, 0.7f, -2.1f}, 0.05f);
        b.Spike({s * 0.05f, 0.42f, -2.15f}, {s * 0.38f, 0.62f, -2.35f}, 0.05f);
    }
}

void TRex(Builder& b) {
    // This head is put together by hand and not with Head, because the jaw is a separate piece in
    // the belly colour.
    glm::vec3 neck = BipedBody(b, 2.2f, 1.0f, 1.0f, 2.0f);
    // The big head with a heavy jaw and teeth, on a short thick neck.
    glm::vec3 head = neck + glm::vec3(0, 0.35f, 0.4f);
    b.Limb(neck, head, 0.35f, 0.3f);
    b.Ellipsoid(head + glm::vec3(0, 0.05f, 0.25f), {0.33f, 0.3f, 0.55f});
    b.Ellipsoid(head + glm::vec3(0, -0.2f, 0.3f), {0.28f, 0.12f, 0.48f}, kBelly);
    b.Eyes(head + glm::vec3(0, 0.2f, 0.35f), 0.3f, 0.055f);
    for (int i = 0; i < 4; ++i) {
        // Teeth stand at z 0.4, 0.52, 0.64 and 0.76 on each side, just short of the muzzle's front
        // at 0.8, and each points 0.1 downwards.
        float z = 0.4f + 0.12f * static_cast<float>(i);
        for (float s : {-1.0f, 1.0f}) b.Spike(head + glm::vec3(s * 0.2f, -0.07f, z), head + glm::vec3(s * 0.2f, -0.17f, z), 0.025f);
    }
    // The tiny arms.
    Arms(b, neck + glm::vec3(0, -0.35f, -0.05f), 0.3f, 0.25f, 0.05f);
}

void Triceratops(Builder& b) {
    // There is no Limb for a neck: the back of the head already overlaps the front of the body.
    // Horns and frill are measured from the head's centre, so the point that Head returns is not
    // needed.
    glm::vec3 neck = QuadrupedBody(b, 2.2f, 1.0f, 1.1f, 0.55f);
    glm::vec3 head = neck + glm::vec3(0, -0.2f, 0.35f);
    Head(b, head, 0.5f, 0.7f);
    b.Spike(head + glm::vec3(0, -0.05f, 0.55f), head + glm::vec3(0, 0.12f, 0.75f), 0.06f);       // nose horn
    for (float s : {-1.0f, 1.0f})
        b.Spike(head + glm::vec3(s * 0.15f, 0.2f, 0.15f), head + glm::vec3(s * 0.2f, 0.5f, 0.75f), 0.07f);  // brow horns
    Frill(b, head + glm::vec3(0, 0.28f, -0.2f), 0.55f);
}

void Velociraptor(Builder& b) {
    glm::vec3 neck = BipedBody(b, 1.0f, 0.45f, 0.55f, 1.2f);
    glm::vec3 head = neck + glm::vec3(0, 0.2f, 0.2f);
    b.Limb(neck, head, 0.1f, 0.08f);
    Head(b, head, 0.22f, 1.4f);
    // The sickle claws below stand at x 0.144, which is the body height 0.45 times the 0.32
    // BipedBody uses for the legs. The feather plates are rolled by 150 degrees so that they hang
    // down instead of standing up.
    Arms(b, neck + glm::vec3(0, -0.15f, -0.05f), 0.15f, 0.3f, 0.04f);
    // The raised sickle claw on each foot.
    for (float s : {-1.0f, 1.0f}) b.Spike({s * 0.144f, 0.06f, 0.05f}, {s * 0.144f, 0.17f, 0.15f}, 0.03f, kClaw);
    // A fringe of feathers on the forearms.
    for (float s : {-1.0f, 1.0f}) b.Plate({s * 0.16f, neck.y - 0.2f, neck.z}, 0.12f, 0.2f, -0.4f, 0.02f, kDark, s * 150.0f);
}

void Spinosaurus(Builder& b) {
    // The body's centre comes out at y 1.25 with a half height of 0.5 before the tilt, so the
    // sail's base at 1.45 is buried in the back and its top is at 2.55.
    glm::vec3 neck = BipedBody(b, 2.4f, 1.0f, 1.0f, 2.2f);
    glm::vec3 head = neck + glm::vec3(0, 0.3f, 0.4f);
    b.Limb(neck, head, 0.28f, 0.18f);
    // The long crocodile snout.
    b.Ellipsoid(head, {0.22f, 0.2f, 0.28f});
    b.Ellipsoid(head + glm::vec3(0, -0.05f, 0.45f), {0.12f, 0.1f, 0.45f});
    b.Eyes(head + glm::vec3(0, 0.1f, 0.05f), 0.18f, 0.045f);
    // The tall sail along the back.
    b.Plate({0, 1.45f, 0.15f}, 1.1f, 1.5f, 0.0f, 0.06f, kDark);
    Arms(b, neck + glm::vec3(0, -0.35f, -0.05f), 0.3f, 0.5f, 0.07f);
}

void Ankylosaurus(Builder& b) {
    // Wide and low, covered in armour knobs, with a club on the tail.
    glm::vec3 neck = QuadrupedBody(b, 2.0f, 0.7f, 1.3f, 0.35f);
    Head(b, neck + glm::vec3(0, -0.1f, 0.25f), 0.4f, 0.5f);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 5; ++i) {
            // Three rows at x -0.38, 0 and 0.38.
            float x = (static_cast<float>(row) - 1.0f) * 0.38f;
            float z = 0.7f - 0.35f * static_cast<float>(i);
            float y = 0.35f + 0.7f * 0.45f + 0.28f - std::abs(x) * 0.3f;
            // Multiplying x by 1.3 makes the outer knobs lean outwards while the middle row stays
            // upright.
            b.Spike({x, y, z}, {x * 1.3f, y + 0.13f, z}, 0.07f);
        }
    for (float s : {-1.0f, 1.0f}) b.Spike({s * 0.55f, 0.6f, 0.3f}, {s * 0.85f, 0.55f, 0.2f}, 0.07f);
    b.Ellipsoid({0, 0.25f, -2.15f}, {0.28f, 0.16f, 0.22f}, kHorn);
}

void Oviraptor(Builder& b) {
    // BipedBody returns a neck base at y 0.8475, z 0.45, from which the head, beak and arms are
    // all offset.
    glm::vec3 neck = BipedBody(b, 0.9f, 0.45f, 0.6f, 0.8f);
    glm::vec3 head = neck + glm::vec3(0, 0.35f, 0.15f);
    b.Limb(neck, head, 0.1f, 0.08f);
    // A short parrot-like beak and a tall rounded crest.
    glm::vec3 top = Head(b, head, 0.22f, 0.5f);
    b.Spike(head + glm::vec3(0, -0.02f, 0.15f), head + glm::vec3(0, -0.1f, 0.3f), 0.06f, kHorn);
    b.Plate(top + glm::vec3(0, -0.05f, 0.02f), 0.22f, 0.22f, 0.2f, 0.03f, kDark);
    Arms(b, neck + glm::vec3(0, -0.12f, -0.05f), 0.16f, 0.3f, 0.04f);
}

void Protoceratops(Builder& b) {
    // As in Triceratops the head joins the body without a neck: its back is at z 0.553 while the
    // body reaches 0.6. Moving it forward by much more would need a Limb.
    glm::vec3 neck = QuadrupedBody(b, 1.2f, 0.55f, 0.6f, 0.3f);
    glm::vec3 head = neck + glm::vec3(0, 0.0f, 0.2f);
    Head(b, head, 0.34f, 0.6f);
    b.Spike(head + glm::vec3(0, -0.05f, 0.3f), head + glm::vec3(0, -0.15f, 0.4f), 0.06f, kHorn);  // beak
    Frill(b, head + glm::vec3(0, 0.22f, -0.15f), 0.33f);
}

void Dilophosaurus(Builder& b) {
    glm::vec3 neck = BipedBody(b, 1.6f, 0.65f, 0.95f, 1.5f);
    glm::vec3 head = neck + glm::vec3(0, 0.3f, 0.25f);
    b.Limb(neck, head, 0.15f, 0.12f);
    // The crests start 0.04 below this point, and their roll, opposite on the two sides, spreads
    // them into a V.
    glm::vec3 top = Head(b, head, 0.3f, 1.2f);
    // The twin crests.
    for (float s : {-1.0f, 1.0f}) b.Plate(top + glm::vec3(s * 0.07f, -0.04f, 0.1f), 0.18f, 0.4f, -0.2f, 0.025f, kDark, s * -12.0f);
    Arms(b, neck + glm::vec3(0, -0.2f, -0.05f), 0.22f, 0.4f, 0.05f);
}

void Styracosaurus(Builder& b) {
    glm::vec3 neck = QuadrupedBody(b, 2.0f, 0.95f, 1.0f, 0.5f);
    glm::vec3 head = neck + glm::vec3(0, -0.15f, 0.3f);
    Head(b, head, 0.46f, 0.7f);
    b.Spike(head + glm::vec3(0, 0.0f, 0.5f), head + glm::vec3(0, 0.5f, 0.65f), 0.08f);  // the long nose horn
    glm::vec3 frill = head + glm::vec3(0, 0.28f, -0.2f);
    Frill(b, frill, 0.45f);
    // The crown of long spikes round the frill.
    for (int i = 0; i < 6; ++i) {
        // From 20 to 160 degrees in steps of 28, so the spikes cover the upper arc of the frill
        // and none points down.
        float a = glm::radians(20.0f + 28.0f * static_cast<float>(i));
        // The rim follows the frill's backward lean: at the top it is 0.36 up and 0.2 back, close
        // to the 30 degrees Frill uses. Both have to change together.
        glm::vec3 rim = frill + glm::vec3(0.42f * std::cos(a), 0.36f * std::sin(a), -0.2f * std::sin(a));
        b.Spike(rim, rim + glm::vec3(0.35f * std::cos(a), 0.35f * std::sin(a), -0.15f), 0.05f);
    }
}

void Compsognathus(Builder& b) {
    // Builder has no overall scale, so a small animal is made by passing smaller numbers to each
    // call.
    glm::vec3 neck = BipedBody(b, 0.5f, 0.25f, 0.3f, 0.6f);
    glm::vec3 head = neck + glm::vec3(0, 0.15f, 0.1f);
    b.Limb(neck, head, 0.05f, 0.04f);
    Head(b, head, 0.13f, 1.2f);
    Arms(b, neck + glm::vec3(0, -0.08f, -0.02f), 0.08f, 0.12f, 0.02f);
}

void Dimetrodon(Builder& b) {
    // A sprawling low reptile with the tall rounded sail.
    b.Ellipsoid({0, 0.35f, 0}, {0.3f, 0.22f, 0.75f});
    b.Ellipsoid({0, 0.28f, 0}, {0.26f, 0.16f, 0.65f}, kBelly);
    for (float s : {-1.0f, 1.0f})
        for (float z : {0.45f, -0.45f}) {
            glm::vec3 hip{s * 0.25f, 0.33f, z};
            // The upper leg is almost level, going from x 0.25 to 0.5, and the lower leg then
            // drops nearly straight to the ground.
            glm::vec3 elbow{s * 0.5f, 0.3f, z + 0.05f};
            b.Limb(hip, elbow, 0.08f, 0.07f);
            b.Limb(elbow, {s * 0.52f, 0.0f, z + 0.1f}, 0.07f, 0.05f);
        }
    b.Tail({0, 0.35f, -0.65f}, 1.0f, 0.15f, 0.12f);
    glm::vec3 head = {0, 0.42f, 0.85f};
    b.Limb({0, 0.38f, 0.6f}, head, 0.15f, 0.12f);
    Head(b, head, 0.3f, 1.0f);
    for (int i = 0; i < 9; ++i) {
        // Nine rods from z 0.55 to -0.55, the same 1.1 that the sail plate below is long. Their
        // height goes from 0.25 at the ends to 1.0 in the middle, where the rod ends at y 1.5, a
        // little above the plate's 1.4.
        float t = static_cast<float>(i) / 8.0f;
        float z = 0.55f - 1.1f * t;
        float h = 0.25f + 0.75f * std::sin(t * glm::pi<float>());
        b.Limb({0, 0.5f, z}, {0, 0.5f + h, z - 0.05f}, 0.025f, 0.015f, kHorn, 4);
    }
    b.Plate({0, 0.5f, 0.0f}, 0.9f, 1.1f, 0.0f, 0.03f, kDark);
}

void Kentrosaurus(Builder& b) {
    glm::vec3 neck = QuadrupedBody(b, 1.6f, 0.7f, 0.7f, 0.4f);
    glm::vec3 head = neck + glm::vec3(0, -0.3f, 0.35f);
    b.Limb(neck, head, 0.2f, 0.1f);
    Head(b, head, 0.22f, 0.9f);
    // Leg height 0.4 plus 0.45 of the body height 0.7 gives the body's centre; 0.3 more lands at
    // 1.015, just under its top at 1.065, so plates are rooted in the back.
    float backY = 0.4f + 0.7f * 0.45f + 0.3f;
    // Plates over the shoulders, then paired spikes over the hips and tail.
    for (int i = 0; i < 3; ++i) {
        float z = 0.55f - 0.3f * static_cast<float>(i);
        for (float s : {-1.0f, 1.0f}) b.Plate({s * 0.06f, backY, z}, 0.25f, 0.25f, 0.1f, 0.04f, kDark, s * -10.0f);
    }
    for (int i = 0; i < 4; ++i) {
        float z = -0.3f - 0.35f * static_cast<float>(i);
        // Each pair starts 0.1 lower than the one before, following the line from the hips down
        // the tail.
        float y = backY - 0.1f * static_cast<float>(i) - 0.05f;
        for (float s : {-1.0f, 1.0f}) b.Spike({s * 0.05f, y, z}, {s * 0.18f, y + 0.4f, z - 0.1f}, 0.04f);
    }
    for (float s : {-1.0f, 1.0f}) b.Spike({s * 0.3f, 0.7f, 0.45f}, {s * 0.7f, 0.65f, 0.3f}, 0.05f);  // shoulder spikes
}

using BuildFn = void (*)(Builder&);

// The single list of species. Its order is the order of SpeciesNames and of registration, and
// adding a pair here is enough to make a new function reachable by name. It is built on first use
// and lives until the program ends, so references to it stay valid.
const std::vector<std::pair<std::string, BuildFn>>& Species() {
    static const std::vector<std::pair<std::string, BuildFn>> list = {
        {"Brachiosaurus", Brachiosaurus}, {"Iguanadon", Iguanadon},         {"Pachycephalosaurus", Pachycephalosaurus},
        {"Parasaurolophus", Parasaurolophus}, {"Stegosaurus", Stegosaurus}, {"TRex", TRex},
        {"Triceratops", Triceratops},     {"Velociraptor", Velociraptor},   {"Spinosaurus", Spinosaurus},
        {"Ankylosaurus", Ankylosaurus},   {"Oviraptor", Oviraptor},         {"Protoceratops", Protoceratops},
        {"Dilophosaurus", Dilophosaurus}, {"Styracosaurus", Styracosaurus}, {"Compsognathus", Compsognathus},
        {"Dimetrodon", Dimetrodon},       {"Kentrosaurus", Kentrosaurus},
    };
    return list;
}

// Names must match exactly, including case; anything unknown gives nullptr, which callers have to
// test before calling it.
BuildFn Find(std::string_view species) {
    if (species == "Trex") species = "TRex";  // the mount list spells it this way
    for (const auto& [name, fn] : Species())
        if (name == species) return fn;
    return nullptr;
}

}  // namespace

// Copied from the list once, on the first call. The spelling "Trex" is not among the names, though
// Build and ByName accept it.
const std::vector<std::string>& DinoMeshes::SpeciesNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Species()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// An unknown species gives an empty mesh instead of an error; use ByName to tell the two apart.
MeshData DinoMeshes::Build(std::string_view species) {
    BuildFn fn = Find(species);
    if (!fn) return {};
    Builder b;
    fn(b);
    return b.Finish();
}

std::optional<MeshData> DinoMeshes::ByName(std::string_view meshName) {
    constexpr std::string_view prefix = "dino/";
    // substr shortens itself to what is there, so names shorter than the prefix are compared
    // without going out of range. "dino/" alone passes but then fails in Find, as no species has
    // an empty name.
    if (meshName.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view species = meshName.substr(prefix.size());
    if (!Find(species)) return std::nullopt;
    return Build(species);
}

}  // namespace app::meshes

namespace app::meshes {

void DinoMeshes::RegisterAll() {
    for (const auto& species : SpeciesNames()) {
        std::string name = "dino/" + species;
        // Makes repeated calls cheap and leaves a mesh that is already registered under the name
        // in place.
        if (engine::MeshLibrary::Contains(name)) continue;
        auto mesh = Build(species).ToEngine(name);
        engine::MeshLibrary::Register(name, mesh);
        // The second spelling gets the same mesh, so it is not built twice. It is added only along
        // with "dino/TRex": if that name was taken already, the check above skips both.
        if (species == "TRex") engine::MeshLibrary::Register("dino/Trex", mesh);
    }
}

}  // namespace app::meshes
