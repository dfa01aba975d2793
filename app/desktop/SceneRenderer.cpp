#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace app::desktop {
namespace {

// Serves both the lit and the shadow program; the shadow's fragment shader ignores the outputs.
// uNormalMatrix arrives as a 4 x 4 matrix and only its upper 3 x 3 part is used.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform float uClip;
uniform float uFresnel;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uOrthographic;
uniform int uPattern;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

// Surfaces that read as what they are, drawn from world coordinates so that
// a stretched box keeps stones and planks at their own size.
vec3 Pattern(int kind, vec3 base, vec3 p, vec3 n) {
    if (kind == 0 || n.y < 0.5) return base;
    vec2 q = p.xz;
    if (kind == 1 || kind == 5) {
        // Stones in running bond with light mortar, each a slightly other shade.
        float size = kind == 1 ? 1.0 : 0.55;
        vec2 g = q / size;
        g.x += floor(g.y) * 0.5;
        vec2 cell = floor(g), f = fract(g);
        float joint = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
        float shade = 0.9 + 0.16 * Hash(vec3(cell, 3.0));
        vec3 stone = base * shade;
        return mix(base * 0.72, stone, smoothstep(0.025, 0.06, joint));
    }
    if (kind == 2) {
        // Mown stripes and tufts.
        float stripe = step(0.5, fract(q.x * 0.25 + q.y * 0.08));
        float tufts = Noise(vec3(q * 2.3, 0.0));
        return base * (0.93 + 0.08 * stripe + 0.14 * (tufts - 0.5));
    }
    if (kind == 3) {
        float grain = Noise(vec3(q * 6.0, 1.0)), dunes = Noise(vec3(q * 0.35, 2.0));
        return base * (0.9 + 0.1 * dunes + 0.12 * (grain - 0.5));
    }
    if (kind == 4) {
        // Planks along x with dark gaps and a grain.
        float boards = q.y / 0.35;
        float gap = smoothstep(0.0, 0.08, min(fract(boards), 1.0 - fract(boards)));
        float shade = 0.88 + 0.16 * Hash(vec3(floor(boards), floor(q.x / 2.5 + floor(boards) * 0.37), 5.0));
        return base * shade * mix(0.6, 1.0, gap);
    }
    // Water: soft bands of light.
    float waves = Noise(vec3(q * 0.5, 4.0)) + 0.5 * Noise(vec3(q * 1.7, 7.0));
    return base * (0.9 + 0.15 * waves);
}

void main() {
    vec3 emission = vec3(0.0);
    if (uClip > 0.0) {
        // Dissolve: noise below the threshold is gone, a glowing edge just above it.
        float n = 0.65 * Noise(vWorld * 3.0) + 0.35 * Noise(vWorld * 9.0);
        if (n < uClip * 1.05) discard;
        if (n < uClip * 1.05 + 0.06) emission = vec3(1.0, 0.55, 0.15);
    }
    vec3 base = mix(uColor.rgb * vColor.rgb, vColor.rgb, vColor.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    base = Pattern(uPattern, base, vWorld, n);
    vec3 toEye = uOrthographic == 1 ? -uCameraForward : normalize(uCameraPosition - vWorld);
    vec3 color = base;
    if (uLit == 1) {
        // A soft sun: the light wraps a little past the edge, so the shaded
        // side of a model stays readable, over a sky-and-ground ambient.
        float sun = clamp((dot(n, -uLightDirection) + 0.3) / 1.3, 0.0, 1.0);
        sun = sun * sun * (3.0 - 2.0 * sun);
        vec3 ambient = mix(vec3(0.36, 0.33, 0.32), vec3(0.53, 0.54, 0.57), n.y * 0.5 + 0.5);
        color = base * (ambient + vec3(1.0, 0.96, 0.88) * 0.48 * sun);
    }
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 2.0) * uFresnel;
    color += vec3(1.0, 0.95, 0.75) * rim + emission;
    fragColor = vec4(color, uColor.a);
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The sky: a quad over the whole view, from skyTop at the top of the screen
// to the background colour at the bottom, drawn before anything else.
const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";

const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Flattens geometry onto the plane y = h along the light's direction.
glm::mat4 ShadowProjection(glm::vec3 light, float h) {
    float ly = std::min(light.y, -0.05f);  // a sun at the horizon would throw endless shadows
    glm::mat4 m(1.0f);
    // A point slides along the light until its height is h: x becomes x - (light.x / ly) * (y -
    // h), and z likewise. With light (0.6, -0.8, 0) and h = 0, the point (0, 2, 0) lands at (1.5,
    // 0, 0).
    m[1] = glm::vec4(-light.x / ly, 0.0f, -light.z / ly, 0.0f);
    m[3] = glm::vec4(light.x / ly * h, h, light.z / ly * h, 1.0f);
    return m;
}

// Colour blends by the source's opacity; the opacity itself adds up. Drawn
// into a preview's clear texture this leaves premultiplied pixels, which the
// interface blends as it blends sprites; on the opaque screen it stays 1.
void BlendOver() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

struct ParticleVertex {
    glm::vec3 position;
    glm::vec4 color;
};

}  // namespace

SceneRenderer::SceneRenderer()
    : lit_("lit", kMeshVertex, kLitFragment),
      shadow_("shadow", kMeshVertex, kShadowFragment),
      particle_("particle", kParticleVertex, kParticleFragment),
      sky_("sky", kSkyVertex, kParticleFragment) {
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
}

void SceneRenderer::DrawMesh(const MeshDraw& draw) {
    const GpuMesh* mesh = meshes_.For(draw.mesh);
    if (!mesh || draw.look.clip >= 1.0f) return;
    lit_.Set("uModel", draw.model);
    lit_.Set("uNormalMatrix", glm::mat4(glm::transpose(glm::inverse(glm::mat3(draw.model)))));
    lit_.Set("uColor", draw.look.color);
    lit_.Set("uClip", draw.look.clip);
    lit_.Set("uFresnel", draw.look.fresnelPower);
    lit_.Set("uLit", draw.look.lit ? 1 : 0);
    lit_.Set("uPattern", draw.look.pattern);
    if (draw.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    mesh->Draw();
}

void SceneRenderer::DrawSky(const FrameDescription& frame) {
    const CameraView& view = frame.camera;
    if (view.skyTop.a <= 0.0f || view.clearFlags != engine::CameraClearFlags::SolidColor) return;
    const glm::vec4 top(glm::vec3(view.skyTop), 1.0f), bottom(glm::vec3(view.background), 1.0f);
    // Light near the horizon (the lower middle), deeper overhead.
    const glm::vec4 haze = glm::mix(bottom, glm::vec4(1.0f), 0.25f);
    const ParticleVertex quad[12] = {
        {{-1, -1, 0}, bottom}, {{1, -1, 0}, bottom}, {{1, -0.2f, 0}, haze},
        {{-1, -1, 0}, bottom}, {{1, -0.2f, 0}, haze}, {{-1, -0.2f, 0}, haze},
        {{-1, -0.2f, 0}, haze}, {{1, -0.2f, 0}, haze}, {{1, 1, 0}, top},
        {{-1, -0.2f, 0}, haze}, {{1, 1, 0}, top}, {{-1, 1, 0}, top},
    };
    sky_.Use();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 12);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Draw(const FrameDescription& frame, const CameraMatrices& camera) {
    DrawSky(frame);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces wind clockwise on screen: the meshes' outward rule seen
    // through a view that keeps +x to the right.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    lit_.Use();
    lit_.Set("uViewProjection", camera.ViewProjection());
    lit_.Set("uLightDirection", glm::normalize(frame.lightDirection));
    lit_.Set("uCameraPosition", frame.camera.position);
    lit_.Set("uCameraForward", camera.Forward());
    lit_.Set("uOrthographic", frame.camera.orthographic ? 1 : 0);

    std::vector<const MeshDraw*> transparent;
    for (const auto& draw : frame.meshes) {
        if (draw.look.transparent || draw.look.color.a < 0.999f)
            transparent.push_back(&draw);
        else
            DrawMesh(draw);
    }

    if (frame.shadows) DrawShadows(frame, camera);

    // See-through things last, farthest first, without writing depth.
    std::sort(transparent.begin(), transparent.end(), [&](const MeshDraw* a, const MeshDraw* b) {
        return glm::dot(glm::vec3(a->model[3]), camera.Forward()) > glm::dot(glm::vec3(b->model[3]), camera.Forward());
    });
    glEnable(GL_BLEND);
    BlendOver();
    glDepthMask(GL_FALSE);
    lit_.Use();
    for (const MeshDraw* draw : transparent) DrawMesh(*draw);

    DrawParticles(frame, camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::EndFrame() { meshes_.EndFrame(); }

void SceneRenderer::DrawShadows(const FrameDescription& frame, const CameraMatrices& camera) {
    glm::mat4 flatten = ShadowProjection(glm::normalize(frame.lightDirection), frame.shadowHeight);
    shadow_.Use();
    shadow_.Set("uViewProjection", camera.ViewProjection());
    shadow_.Set("uColor", glm::vec4(0.0f, 0.0f, 0.0f, 0.28f));
    glEnable(GL_BLEND);
    BlendOver();
    glDepthMask(GL_FALSE);
    // Flattening can reverse a triangle's winding, so culling could drop parts of the shadow.
    glDisable(GL_CULL_FACE);
    // The stencil lets each pixel darken once where shadows overlap.
    glEnable(GL_STENCIL_TEST);
    // Only a pixel still at 0 passes, and darkening it raises it to 1; a fragment that fails the
    // depth test leaves the count alone.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (const auto& draw : frame.meshes) {
        // A mesh at least half dissolved or less than half opaque casts nothing; the others cast
        // the same darkness, so alpha 0.6 gives a full shadow and 0.4 none.
        if (!draw.castShadow || draw.look.clip >= 0.5f || draw.look.color.a < 0.5f) continue;
        if (const GpuMesh* mesh = meshes_.For(draw.mesh)) {
            shadow_.Set("uModel", flatten * draw.model);
            shadow_.Set("uNormalMatrix", glm::mat4(1.0f));
            mesh->Draw();
        }
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawParticles(const FrameDescription& frame, const CameraMatrices& camera) {
    if (frame.particles.empty()) return;
    std::vector<ParticleVertex> vertices;
    vertices.reserve(frame.particles.size() * 6);
    for (const auto& p : frame.particles) {
        // The size spans the diamond from corner to opposite corner: size 2 puts each corner 1
        // unit from the centre.
        glm::vec3 r = camera.Right() * (p.size * 0.5f), u = camera.Up() * (p.size * 0.5f);
        // A diamond reads as a spark better than a square.
        glm::vec3 top = p.position + u, bottom = p.position - u, left = p.position - r, right = p.position + r;
        for (glm::vec3 v : {top, right, bottom, top, bottom, left}) vertices.push_back({v, p.color});
    }
    particle_.Use();
    particle_.Set("uViewProjection", camera.ViewProjection());
    glEnable(GL_BLEND);
    BlendOver();
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Giving the buffer new storage lets an earlier view keep its vertices while the GPU may still
    // be reading them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
}

}  // namespace app::desktop
