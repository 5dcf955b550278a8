// Scripted runs: one command a line, '#' starts a comment.
//
//   wait 1.5                 game seconds
//   frames 3                 a number of frames
//   tap 360 900              canvas units (top-left origin; 720 x 1280 at 9:16)
//   drag 100 600 300 600 0.4 from, to, seconds
//   pinch 360 640 1.5 0.3    centre, scale factor, seconds
//   wheel -3                 wheel steps at the pointer (positive zooms in)
//   move 360 640             pointer to a point without pressing
//   key escape               press and release a key
//   click Home/Grid/Cell_3   press the object at this path
//   pick photos/cat.jpg      answer the gallery picker
//   screenshot out/home.png
//   log some text            write a line to the log
//   clock +86400             move the wall clock by seconds (may be negative)
//   quit
//
// Parsing checks every line before the run starts; a bad line gives its
// number and the reason.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Drag, Pinch, Wheel, Move, Key, Click, Pick, Screenshot, Log, Clock, Quit };
    Kind kind;
    int line = 0;
    std::vector<float> numbers;
    std::string text;
};

struct ScriptParseResult {
    bool ok = false;
    std::vector<ScriptCommand> commands;
    int errorLine = 0;
    std::string error;  // "line N: reason"
};

ScriptParseResult ParseScript(const std::string& source);

}  // namespace engine
