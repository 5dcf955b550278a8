// Easing curves: progress t in [0, 1] -> eased progress (Back and Elastic
// overshoot outside [0, 1]). Formulas are the usual Penner ones.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    OutBounce,
    OutElastic,
};

float Evaluate(Ease ease, float t);

}  // namespace engine
