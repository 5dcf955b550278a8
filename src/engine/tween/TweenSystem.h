// TweenSystem lives with the tween handles; this header is for code that
// only ticks or kills tweens.
#pragma once
#include "engine/tween/Tween.h"
