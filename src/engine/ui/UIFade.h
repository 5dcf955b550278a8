// Fading UI with tweens: Tweens::Fade goes through fade hooks, and the UI
// does not link the tween module, so the app registers these once:
//   Tweens::RegisterFadeHook({UiFadeGet, UiFadeSet});
// They handle every Graphic (color.a) and CanvasGroup (alpha). A tree fade
// changes both, so a graphic under a faded group shows the product; fade
// the group alone with Tweens::Value when that matters.
#pragma once
#include "engine/core/Component.h"

namespace engine {

bool UiFadeGet(Component* c, float* alpha);
void UiFadeSet(Component* c, float alpha);

}  // namespace engine
