// MeshRenderer: draws a Mesh (vertex colours, optional texture, tint) with
// one SDL_RenderGeometryRaw call. Screen positions are computed once and
// reused while the camera mapping, the transform and the mesh's vertices
// are unchanged; colour-only changes pass the mesh's Color32 array straight
// through (a non-white tint uses a tinted copy, redone on colour changes).
// A mesh that fails Mesh::Validate() is not drawn and logged once.
#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer();

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture> texture;
    Color color = Color::White();  // tint, multiplied with vertex colours

    Rect WorldBounds() override;
    void Draw(DrawContext& ctx) override;

private:
    struct ScreenCache {
        const Camera* camera = nullptr;
        Affine localToScreen;
        uint32_t meshVersion = 0;
        const Mesh* mesh = nullptr;
        std::vector<float> xy;
    };
    ScreenCache* CacheFor(const Camera* camera);
    std::vector<ScreenCache> caches_;  // one per camera that draws it
    std::vector<float> uv_;            // v flipped for the device
    uint32_t uvVersion_ = 0;
    const Mesh* uvMesh_ = nullptr;
    std::vector<Color32> tinted_;
    uint32_t tintedVersion_ = 0;
    Color tintedWith_;
    const Mesh* tintedMesh_ = nullptr;
    uint32_t validatedVersion_ = 0;
    const Mesh* validatedMesh_ = nullptr;
    bool valid_ = false;
    Rect boundsLocal_;
    uint32_t boundsMeshVersion_ = 0;
    uint32_t boundsTransformVersion_ = 0;
    const Mesh* boundsMesh_ = nullptr;
    Rect worldBounds_;
};

}  // namespace engine
