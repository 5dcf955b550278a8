// CreateManager: the editor of the create screen, which turns a photo into a
// new paintable picture. The photo is reduced once to a 200-pixel short
// side; the player frames a square of it (drag to move, buttons to zoom),
// picks the pixel size with the slider while a grey preview shows the
// result, and applies: similar neighbouring colours are merged, the colour
// and grey images are written to the data folder, the name joins
// "mycreate_items" and the picture opens on the board.
//
// Frame space: the frame is frameSize units a side with its origin at its
// lower-left corner; the photo (`image`) keeps its pivot at its own
// lower-left corner, so its local position is where that corner lies in the
// frame. At zoom 1 one frame unit is one photo pixel. Pixel arrays here are
// stored bottom row first.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Slider;
class Text;
class UIImage;
}  // namespace engine

class CreateManager : public engine::Component {
public:
    static constexpr int frameSize = 200;
    static constexpr float kMinScale = 1;
    static constexpr float kMaxScale = 3;
    static constexpr float kScaleStep = 0.2f;
    // Frame point kept in place by the zoom buttons.
    static constexpr float kZoomFocus = 150;
    // Sum of the channel differences (0-255) up to which Apply merges a pixel into a neighbour.
    static constexpr int kMergeDistance = 60;

    // Scene values
    engine::UIImage* image = nullptr;    // the photo inside the frame
    engine::UIImage* preview = nullptr;  // the grey preview
    engine::Button* applyButton = nullptr;
    engine::Slider* slider = nullptr;    // resolution; its minimum must be above 0
    engine::Text* sizeText = nullptr;    // optional: "36 x 36" under the preview

    std::shared_ptr<engine::Texture> imageTexture;
    std::vector<engine::Color32> imageColors;
    int originalWidth = 0;
    float scale = 1;
    std::shared_ptr<engine::Texture> frameTexture;
    std::shared_ptr<engine::Texture> colorTexture;
    std::vector<engine::Color32> colorTextureColors;
    std::shared_ptr<engine::Texture> grayTexture;
    std::shared_ptr<engine::Sprite> graySprite;

    CreateManager() { wantsUpdate = false; }

    void OnEnable() override { ResetVariables(); }

    void ResetVariables();
    // Takes a new photo; the texture is scaled in place. False (and no
    // photo) when it cannot be reduced to the frame's scale.
    bool LoadImage(std::shared_ptr<engine::Texture> texture);
    void Zoom(bool isZoomIn);
    // The frame's drag handler: the photo has already been moved.
    void OnDrag(engine::PointerEventData& eventData);
    void OnSliderChanged();
    void Apply();
    void UpdateTexture();
    void UpdateColorTexture();

    bool HasPhoto() const { return imageTexture != nullptr; }
    // Moves the photo by `delta` frame units, kept where the frame stays on its pixels.
    void MovePhoto(engine::Vec2 delta);
    // The nearest photo position at the current zoom whose crop lies inside the photo.
    engine::Vec2 ClampPosition(engine::Vec2 position) const;
    // Resolution divisor of the slider: min + max - value (1 = full resolution).
    float Divisor() const;

    static bool IsColorSimilar(engine::Color32 color1, engine::Color32 color2);
    // Apply's merging, in place, on pixels stored bottom row first.
    static void MergeColors(std::vector<engine::Color32>& pixels, int width);
    // Grey level of the preview: transparent black stays, the rest (v, v, v, 255).
    static engine::Color32 GrayOf(engine::Color32 c);
    // Round half to even, as the picture sizes are computed.
    static int RoundHalfEven(double v);
    // Short side 200: the size a W x H photo is reduced to.
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    static Size ReducedSize(int width, int height);

    // Bottom-first pixel arrays <-> images (rows top first).
    static std::vector<engine::Color32> BottomRows(const engine::Image& image);
    static engine::Image FromBottomRows(const std::vector<engine::Color32>& pixels, int width, int height);

private:
    static void ShowSprite(engine::UIImage* target, std::shared_ptr<engine::Sprite> sprite);
    engine::Vec2 PhotoPosition() const;
    void SetPhotoPosition(engine::Vec2 position);
    int PhotoHeight() const;
};

// The frame's drag surface: moves the photo with the pointer (screen pixels
// to frame units) and lets the editor crop again; the wheel zooms.
class PhotoDragArea : public engine::Component,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IDragHandler,
                      public engine::IScrollHandler {
public:
    CreateManager* manager = nullptr;
    engine::GameObject* frame = nullptr;  // the object whose rect is the frame

    PhotoDragArea() { wantsUpdate = false; }
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;
};
