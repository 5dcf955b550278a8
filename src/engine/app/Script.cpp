/*
 * Turns script text into a list of typed commands, or into one error that names its line. Each
 * line loses its comment, its first word is looked up in the Shapes table, and the table entry
 * says how many numbers to read and whether the rest is text. Range checks that depend on the
 * command follow. The first bad line ends parsing.
 */
#include "engine/app/Script.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace engine {
namespace {

// What may follow a command word. Numbers are read first; without text, anything left over on the
// line is an error.
struct Shape {
    ScriptCommand::Kind kind;
    int numbers;    // count of numeric arguments
    bool text;      // takes the rest of the line as text
};

const std::map<std::string, Shape>& Shapes() {
    using K = ScriptCommand::Kind;
    static const std::map<std::string, Shape> shapes = {
        {"wait", {K::Wait, 1, false}},   {"frames", {K::Frames, 1, false}}, {"tap", {K::Tap, 2, false}},
        {"drag", {K::Drag, 5, false}},   {"pinch", {K::Pinch, 4, false}},   {"wheel", {K::Wheel, 1, false}},
        {"move", {K::Move, 2, false}},   {"key", {K::Key, 0, true}},        {"click", {K::Click, 0, true}},
        {"pick", {K::Pick, 0, true}},    {"screenshot", {K::Screenshot, 0, true}},
        {"log", {K::Log, 0, true}},      {"quit", {K::Quit, 0, false}},
        {"clock", {K::Clock, 1, false}},
    };
    return shapes;
}

// The whole word must be a number: "12px" fails because strtod stops at the p. Infinity, NaN and
// sizes above 1e7 are refused too, and out is written only on success.
bool ParseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

ScriptParseResult ParseScript(const std::string& source) {
    ScriptParseResult r;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    // Commands gathered so far are dropped, so a failed result never carries half a script.
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.errorLine = lineNo;
        r.error = "line " + std::to_string(lineNo) + ": " + why;
        r.commands.clear();
        return r;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // ParseNumber reads through c_str(), where a NUL would look like the end of the word and
        // hide what follows it.
        if (raw.find('\0') != std::string::npos) return fail("contains a NUL byte");
        std::string line = raw;
        // The cut applies inside text arguments as well, so a path or log message cannot contain
        // '#'.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        auto it = Shapes().find(name);
        if (it == Shapes().end()) return fail("unknown command '" + name + "'");
        const Shape& shape = it->second;
        ScriptCommand cmd{shape.kind, lineNo, {}, {}};
        for (int i = 0; i < shape.numbers; ++i) {
            std::string w;
            float v;
            if (!(words >> w)) return fail(name + " needs " + std::to_string(shape.numbers) + " numbers");
            if (!ParseNumber(w, v)) return fail("'" + w + "' is not a number");
            cmd.numbers.push_back(v);
        }
        if (shape.text) {
            std::string rest;
            std::getline(words, rest);
            // Trims the ends, including the \r of a Windows line ending, but keeps inner spaces. A
            // bare log is allowed and yields an empty message.
            size_t b = rest.find_first_not_of(" \t\r");
            size_t e = rest.find_last_not_of(" \t\r");
            rest = b == std::string::npos ? "" : rest.substr(b, e - b + 1);
            if (rest.empty() && shape.kind != ScriptCommand::Kind::Log) return fail(name + " needs an argument");
            cmd.text = rest;
        } else {
            std::string extra;
            if (words >> extra) return fail("unexpected '" + extra + "' after " + name);
        }
        using K = ScriptCommand::Kind;
        // In these three commands the duration is the last number, hence back().
        if ((cmd.kind == K::Wait || cmd.kind == K::Drag || cmd.kind == K::Pinch) && cmd.numbers.back() < 0)
            return fail("a duration cannot be negative");
        if (cmd.kind == K::Frames && (cmd.numbers[0] < 0 || cmd.numbers[0] != std::floor(cmd.numbers[0])))
            return fail("frames needs a whole number");
        if (cmd.kind == K::Pinch && cmd.numbers[2] <= 0) return fail("pinch scale must be positive");
        r.commands.push_back(std::move(cmd));
    }
    r.ok = true;
    return r;
}

}  // namespace engine
