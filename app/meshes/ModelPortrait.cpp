#include "app/meshes/ModelPortrait.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace app::meshes {

Portrait ModelPortrait::Draw(const MeshData& model, glm::vec3 scale, int size) {
    Portrait out;
    out.width = out.height = size;
    out.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    if (model.vertices.empty() || size <= 0) return out;

    // Turned 35 degrees to show a side, tilted 30 degrees down to show the top.
    const glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(-30.0f), glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(-35.0f), glm::vec3(0, 1, 0)) *
                           glm::scale(glm::mat4(1.0f), scale);
    const glm::mat3 normalView = glm::transpose(glm::inverse(glm::mat3(view)));
    std::vector<glm::vec3> p(model.vertices.size());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < p.size(); ++i) {
        p[i] = glm::vec3(view * glm::vec4(model.vertices[i].position, 1.0f));
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    // Fit the larger side into 90% of the picture; screen y runs down.
    const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    const float k = static_cast<float>(size) * 0.9f / span;
    const glm::vec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    for (auto& q : p) {
        q.x = (q.x - centre.x) * k + static_cast<float>(size) * 0.5f;
        q.y = (centre.y - q.y) * k + static_cast<float>(size) * 0.5f;
    }
    const glm::vec3 sun = glm::normalize(normalView * glm::vec3(0.4f, 1.0f, -0.3f));
    std::vector<float> depth(static_cast<size_t>(size) * static_cast<size_t>(size), std::numeric_limits<float>::max());

    for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        const uint32_t ia = model.indices[t], ib = model.indices[t + 1], ic = model.indices[t + 2];
        if (ia >= p.size() || ib >= p.size() || ic >= p.size()) continue;
        const glm::vec3 a = p[ia], b = p[ib], c = p[ic];
        // The view looks along +z; a face is drawn from both sides, lit by its normal.
        glm::vec3 n = glm::cross(glm::vec3(view * glm::vec4(model.vertices[ib].position - model.vertices[ia].position, 0)),
                                 glm::vec3(view * glm::vec4(model.vertices[ic].position - model.vertices[ia].position, 0)));
        const float len = glm::length(n);
        if (len < 1e-12f) continue;
        n /= len;
        if (n.z > 0.0f) n = -n;
        const float light = 0.45f + 0.6f * std::clamp((glm::dot(n, sun) + 0.3f) / 1.3f, 0.0f, 1.0f);
        glm::vec4 colour = model.vertices[ia].color;
        glm::vec3 rgb = colour.a > 0.5f ? glm::vec3(colour) : glm::vec3(colour) * 0.85f;
        rgb = glm::clamp(rgb * light, 0.0f, 1.0f);

        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
                if (z >= depth[at]) continue;
                if (depth[at] == std::numeric_limits<float>::max()) ++out.covered;
                depth[at] = z;
                for (int ch = 0; ch < 3; ++ch) out.rgba[at * 4 + static_cast<size_t>(ch)] = static_cast<uint8_t>(rgb[ch] * 255.0f + 0.5f);
                out.rgba[at * 4 + 3] = 255;
            }
    }
    return out;
}

}  // namespace app::meshes
