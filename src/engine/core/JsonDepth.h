// A cheap look at how deeply a JSON text nests, before it is parsed. Text
// from outside (servers, files others may have written) nested thousands of
// levels deep would make the parsed document's copies and dumps recurse
// until the stack runs out; what we read never needs more than a few levels.
#pragma once
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 32;

// True when no array or object in text lies deeper than maxDepth levels.
// Brackets inside strings do not count; the text is not otherwise checked.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
