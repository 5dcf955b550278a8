/*
 * Creates and empties meshes, measures their xy bounds and checks that their arrays fit together.
 * The arrays are public, so code that edits them directly must call the matching Mark method, or
 * Bounds() keeps answering with the rect of the earlier version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
}

void Mesh::Clear() {
    vertices.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    MarkDirty();
}

void Mesh::SetAllColors(Color32 c) {
    colors.assign(vertices.size(), c);
    MarkColorsDirty();
}

Rect Mesh::Bounds() const {
    // boundsVersion_ starts at 0 and version_ at 1, so the first call measures.
    if (boundsVersion_ == version_) return bounds_;
    boundsVersion_ = version_;
    if (vertices.empty()) {
        bounds_ = {};
        return bounds_;
    }
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const Vec3& v : vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Stored as corner and size: x from -1 to 3 gives x = -1, w = 4.
    bounds_ = {x0, y0, x1 - x0, y1 - y0};
    return bounds_;
}

std::string Mesh::Validate() const {
    const size_t n = vertices.size();
    if (!colors.empty() && colors.size() != n)
        return std::to_string(colors.size()) + " colours for " + std::to_string(n) + " vertices";
    if (!uv.empty() && uv.size() != n) return std::to_string(uv.size()) + " uvs for " + std::to_string(n) + " vertices";
    if (triangles.size() % 3 != 0) return std::to_string(triangles.size()) + " triangle indices (not a multiple of 3)";
    // Stops at the first bad index: with 4 vertices, 0 to 3 pass and 4 is reported.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= n)
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " out of range (" +
                   std::to_string(n) + " vertices)";
    return {};
}

}  // namespace engine
