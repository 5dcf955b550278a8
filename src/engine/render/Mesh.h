// Mesh: vertices, per-vertex colours, uvs and a triangle list, drawn by a
// MeshRenderer in one geometry call.
//
// After changing vertices, uv or triangles call MarkDirty(); after changing
// only colours call MarkColorsDirty() — that is O(1) and never makes the
// renderer transform positions again. colors may be empty (white) or must
// have one entry per vertex; uv likewise. uv has v UP (0 = bottom of the
// texture) like typical engines. Vertex z is ignored for drawing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});

    std::vector<Vec3> vertices;
    std::vector<Color32> colors;
    std::vector<Vec2> uv;
    std::vector<int> triangles;  // three vertex indices per triangle
    std::string name;

    void MarkDirty() { ++version_; ++colorsVersion_; }
    void MarkColorsDirty() { ++colorsVersion_; }
    uint32_t Version() const { return version_; }
    uint32_t ColorsVersion() const { return colorsVersion_; }

    void Clear();
    // Sets every vertex colour (and marks colours dirty).
    void SetAllColors(Color32 c);
    // Local xy bounds of the vertices (cached per Version()).
    Rect Bounds() const;
    // Empty when drawable, else what is wrong (index out of range, counts).
    std::string Validate() const;

private:
    uint32_t version_ = 1;
    uint32_t colorsVersion_ = 1;
    mutable uint32_t boundsVersion_ = 0;
    mutable Rect bounds_;
};

}  // namespace engine
