/*
 * Defines the shared instance pointer, null until a config's Awake sets it.
 */
#include "framework/GameConfig.h"

GameConfig* GameConfig::instance = nullptr;
