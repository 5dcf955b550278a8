// Registers the game's scenes: the start scene (build index 0) and the game
// scene (build index 1).
#pragma once

void RegisterGameScenes();
