// Booster kinds; the values are part of the offer data.
#pragma once

enum class TypeBooster { Bucket = 0, Bomb = 1, Help = 2 };
