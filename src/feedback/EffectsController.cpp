#include "feedback/EffectsController.h"

void EffectsController::ShowPaintedEffect(engine::Vec3, engine::Color) {}
