// Changing the language while the game runs: the choice is kept and every
// label on screen or hidden is put in the new language (labels with numbers
// in them follow as their owners next set them).
#pragma once
#include <string>

namespace language_switch {

// False for a language without a usable catalogue (nothing changes then).
bool SwitchTo(const std::string& code);
// The language after the current one in i18n::Languages(), wrapping round.
std::string Next();

}  // namespace language_switch
