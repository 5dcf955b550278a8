/*
 * Reads the text manifest line by line into rooms with their pictures, parts and drawing commands.
 * Each line is split into words, the first word picks the branch, and number, code point and
 * option helpers check the rest. A room line opens a room, and the room-specific lines after it go
 * to the latest one. Once the whole file is read, numbering and part references are checked, since
 * these rules span several lines. The first error throws with the path, and with the line number
 * where one applies, so a caller never gets a half-filled manifest.
 */
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content {

bool Options::Has(const std::string& flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

double Options::Number(const std::string& key, double fallback) const
{
    auto it = values.find(key);
    // The fallback covers only a missing key. A key with an empty or non-numeric value makes stod
    // throw.
    return it == values.end() ? fallback : std::stod(it->second);
}

namespace {

std::vector<std::string> Tokenize(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        // The mark must stand alone between blanks or line ends. A "#" inside a word is kept by
        // the word loop below, and "#note" without a space is an ordinary word.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t') &&
            (i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
            break; // "# comment"; "#a0b0c0" is a colour
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // Quotes count only at the start of a word and have no escapes. "Living room" in quotes is
        // one word and "" is an empty one, but title="a b" splits at the blank.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated quote");
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        out.push_back(word);
    }
    return out;
}

uint32_t ParseCodepoint(const std::string& word)
{
    if (word.size() < 3 || word.compare(0, 2, "U+") != 0)
        throw std::runtime_error("expected a code point like U+1F6CB, got '" + word + "'");
    size_t used = 0;
    // stoul stops at the first character that is not a hex digit, so the count is compared with
    // the length. U+1F6CBz uses 5 of 6 characters and is refused.
    unsigned long v = std::stoul(word.substr(2), &used, 16);
    if (used != word.size() - 2 || v == 0 || v > 0x10FFFF)
        throw std::runtime_error("bad code point '" + word + "'");
    return uint32_t(v);
}

double ParseNumber(const std::string& word)
{
    size_t used = 0;
    double v = std::stod(word, &used);
    // stod accepts a number followed by other text, so "12px" would pass as 12 without this check.
    if (used != word.size())
        throw std::runtime_error("bad number '" + word + "'");
    return v;
}

Options ParseOptions(const std::vector<std::string>& words, size_t from)
{
    Options o;
    for (size_t i = from; i < words.size(); ++i) {
        // Only the first "=" splits the word, so a value may contain more of them. A repeated key
        // keeps its last value, and a word without "=" is a flag.
        size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            o.flags.push_back(words[i]);
        else
            o.values[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return o;
}

void Placement(const Options& o, double& x, double& y, double& w, int& layer, bool& flip)
{
    // Presence is checked first so that a missing key is named in the error, instead of at()
    // throwing a message that says nothing about it.
    for (const char* key : {"x", "y", "w"})
        if (!o.values.count(key))
            throw std::runtime_error(std::string("missing ") + key + "=");
    x = ParseNumber(o.values.at("x"));
    y = ParseNumber(o.values.at("y"));
    w = ParseNumber(o.values.at("w"));
    if (w <= 0)
        throw std::runtime_error("w must be positive");
    // The layer is optional, defaults to 2 and is cut to a whole number.
    layer = int(o.Number("layer", 2));
    flip = o.Has("flip");
}

} // namespace

Manifest ParseManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open manifest " + path);
    Manifest m;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // Catching per line puts the path and line number in front of every message, including
        // those thrown by the standard number functions.
        try {
            std::vector<std::string> w = Tokenize(text);
            if (w.empty())
                continue;
            const std::string& cmd = w[0];
            // The count includes the command word, so need(4) asks for three values and says so in
            // its message.
            auto need = [&](size_t n) {
                if (w.size() < n)
                    throw std::runtime_error("'" + cmd + "' needs " + std::to_string(n - 1) + " values");
            };
            if (cmd == "emoji_font") {
                need(2);
                m.emojiFont = w[1];
                continue;
            }
            if (cmd == "text_font") {
                need(2);
                m.textFont = w[1];
                continue;
            }
            if (cmd == "room") {
                need(4);
                RoomEntry r;
                r.key = w[1];
                r.roomClass = w[2];
                r.title = w[3];
                r.line = lineNo;
                m.rooms.push_back(r);
                continue;
            }
            // Font and room lines are handled above and skip this check, so fonts may stand
            // anywhere in the file. Anything else needs an open room.
            if (m.rooms.empty())
                throw std::runtime_error("'" + cmd + "' outside a room");
            // The reference stays valid for this line because rooms are only added in the branch
            // above, which ends with continue.
            RoomEntry& room = m.rooms.back();
            if (cmd == "size") {
                need(2);
                // The cut to int happens before the range check, so 256.5 passes as 256 and 7.9
                // fails as 7.
                room.size = int(ParseNumber(w[1]));
                if (room.size < 8 || room.size > 256)
                    throw std::runtime_error("size out of range");
            } else if (cmd == "anim") {
                need(2);
                room.animTime = ParseNumber(w[1]);
            } else if (cmd == "backdrop") {
                need(2);
                room.backdrop = w[1];
            } else if (cmd == "draw") {
                need(2);
                // Drawing words are stored unchecked together with their line number, so a mistake
                // in them is not reported here.
                room.draws.push_back({std::vector<std::string>(w.begin() + 1, w.end()), lineNo});
            } else if (cmd == "pic") {
                need(4);
                PictureEntry p;
                p.number = int(ParseNumber(w[1]));
                p.codepoint = ParseCodepoint(w[2]);
                p.what = w[3];
                // A picture keeps all its options, so keys beyond the placement ones remain
                // available to later code. A part keeps only its placement.
                p.opts = ParseOptions(w, 4);
                Placement(p.opts, p.x, p.y, p.width, p.layer, p.flip);
                p.line = lineNo;
                room.pictures.push_back(p);
            } else if (cmd == "part") {
                need(4);
                PartEntry p;
                p.picture = int(ParseNumber(w[1]));
                p.index = int(ParseNumber(w[2]));
                // A copy carries no code point of its own, unlike the emoji kind.
                if (w[3] == "copy")
                    p.kind = PartKind::Copy;
                else {
                    p.kind = PartKind::Emoji;
                    p.codepoint = ParseCodepoint(w[3]);
                }
                Placement(ParseOptions(w, 4), p.x, p.y, p.width, p.layer, p.flip);
                p.line = lineNo;
                room.parts.push_back(p);
            } else {
                throw std::runtime_error("unknown word '" + cmd + "'");
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + e.what());
        }
    }
    if (m.emojiFont.empty())
        throw std::runtime_error(path + ": no emoji_font line");
    // Pictures of a room are numbered 1..N in order: the game names sprites so.
    for (RoomEntry& room : m.rooms) {
        // Sorting lets pic lines come in any order. After it, position i must hold number i + 1,
        // which catches gaps and repeats alike: 1, 2, 2 fails at the third entry, where 3 is
        // expected.
        std::sort(room.pictures.begin(), room.pictures.end(),
                  [](const PictureEntry& a, const PictureEntry& b) { return a.number < b.number; });
        for (size_t i = 0; i < room.pictures.size(); ++i)
            if (room.pictures[i].number != int(i) + 1)
                throw std::runtime_error(path + ":" + std::to_string(room.pictures[i].line) + ": " + room.key +
                                         " picture " + std::to_string(room.pictures[i].number) +
                                         " breaks the numbering 1.." + std::to_string(room.pictures.size()));
        // Parts are checked only now, so a part line may come before its picture. The numbering is
        // already proven gapless, so a simple range test shows that the picture exists. Part
        // indexes start at 2.
        std::set<std::pair<int, int>> seen;
        for (const PartEntry& p : room.parts) {
            if (p.picture < 1 || p.picture > int(room.pictures.size()) || p.index < 2)
                throw std::runtime_error(path + ":" + std::to_string(p.line) + ": " + Describe(room, p) +
                                         " names no picture of the room");
            // insert reports false when the same picture and index pair is already in the set.
            if (!seen.insert({p.picture, p.index}).second)
                throw std::runtime_error(path + ":" + std::to_string(p.line) + ": " + Describe(room, p) +
                                         " appears twice");
        }
    }
    return m;
}

std::string Describe(const RoomEntry& room, const PictureEntry& pic)
{
    return room.key + " picture " + std::to_string(pic.number) + " (" + pic.what + ", line " +
           std::to_string(pic.line) + ")";
}

std::string Describe(const RoomEntry& room, const PartEntry& part)
{
    // Picture 3 with index 2 reads as el_3_2 in messages.
    return room.key + " part el_" + std::to_string(part.picture) + "_" + std::to_string(part.index) +
           " (line " + std::to_string(part.line) + ")";
}

} // namespace content
