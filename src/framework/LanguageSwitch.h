// Changing the language while the game runs: the choice is kept and every
// label on screen or hidden is put in the new language. Labels with numbers
// in them are formatted by their owners, who listen to Switched().
#pragma once
#include <string>

#include "engine/core/Event.h"

namespace language_switch {

// False for a language without a usable catalogue (nothing changes then).
bool SwitchTo(const std::string& code);
// The language after the current one in i18n::Languages(), wrapping round.
std::string Next();
// Raised after every switch that took place.
engine::Event<>& Switched();

}  // namespace language_switch
