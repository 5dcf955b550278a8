// UIImage: a sprite (or a plain coloured rect without one) drawn into a
// RectTransform. Named UIImage because engine::Image is the CPU image of
// the assets module.
//   Simple  - the sprite stretched over the rect; preserveAspect fits it
//             inside the rect, placed by the rect's pivot.
//   Sliced  - nine-slice from Sprite::border (pixels); the borders keep
//             their size (pixels / pixelsPerUnit * 100 canvas units,
//             times pixelsPerUnitMultiplier) and shrink together when the
//             rect is smaller than both borders.
//   Filled  - horizontal or vertical fill of fillAmount from fillOrigin
//             (0 = left / bottom, 1 = right / top); for progress bars.
#pragma once
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class UIImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    float pixelsPerUnitMultiplier = 1;

    // Canvas units per sprite pixel.
    float UnitsPerPixel() const;
    // The sprite's size in canvas units (0 without a sprite).
    Vec2 NativeSize() const;
    void SetNativeSize();

    void Draw(UIDrawContext& ctx, const Rect& rect, Color c) override;
    Vec2 PreferredSize() const override;
};

}  // namespace engine
