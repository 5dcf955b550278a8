#include "feedback/Sound.h"

Sound* Sound::instance = nullptr;

void Sound::PlayButton(Button) {}

void Sound::Play(Others, float) {}
