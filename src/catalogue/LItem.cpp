/*
 * Turns the text of a picture list into LItem values, with two grades of refusal. A fault of the
 * document as a whole ends Parse with nullopt, while a bad entry is logged and dropped and the
 * rest go on. Parse passes each array element to ReadEntry, which checks field types first and
 * then applies IsValidItemName and IsWebAddress to the values.
 */
#include "catalogue/LItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace litems {

bool IsValidItemName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        // Plain ASCII ranges, so the result does not vary with the locale. Dots, slashes and the
        // bytes of accented letters all fail, which keeps a name from changing the path of the
        // file it becomes part of.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return false;
    // A host must follow, and no control characters or spaces anywhere.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

namespace {

// Fields by name; a field of the wrong type makes the entry unusable.
bool ReadEntry(const nlohmann::json& node, LItem& out, std::string& why) {
    if (!node.is_object()) {
        why = "not an object";
        return false;
    }
    // True means "go on": an absent or null field keeps its default. A missing name or address is
    // therefore caught by the value checks further down, not here.
    auto text = [&](const char* key, std::string& field) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null()) return true;
        if (!it->is_string()) {
            why = std::string(key) + " is not a string";
            return false;
        }
        field = it->get<std::string>();
        return true;
    };
    if (!text("itemName", out.itemName) || !text("colorImageUrl", out.colorImageUrl) ||
        !text("grayImageUrl", out.grayImageUrl))
        return false;
    if (auto it = node.find("videoToUnlock"); it != node.end() && !it->is_null()) {
        if (!it->is_boolean()) {
            why = "videoToUnlock is not a boolean";
            return false;
        }
        out.videoToUnlock = it->get<bool>();
    }
    if (!IsValidItemName(out.itemName)) {
        why = "itemName must be 1 to 64 letters, digits, '-' or '_'";
        return false;
    }
    if (!IsWebAddress(out.colorImageUrl) || !IsWebAddress(out.grayImageUrl)) {
        why = "image addresses must be http or https";
        return false;
    }
    return true;
}

}  // namespace

std::optional<LItems> Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<LItems> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Has to come before the parse, which would otherwise build the whole nested tree first.
    if (!engine::JsonDepthWithin(text)) return fail("the document nests too deeply");
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("the document is not a JSON object");
    LItems out;
    auto items = doc.find("items");
    // No list is a valid, empty result, not an error.
    if (items == doc.end() || items->is_null()) return out;
    if (!items->is_array()) return fail("\"items\" is not an array");
    for (size_t i = 0; i < items->size(); ++i) {
        // Counts accepted entries, not positions. With 305 entries and 2 bad ones among the first
        // 302, the limit is met at i = 302 and 3 are reported as left out.
        if (out.items.size() == kMaxEntries) {
            engine::Log::Warning("Picture list: entries after the first " + std::to_string(kMaxEntries) +
                                 " left out (" + std::to_string(items->size() - i) + " more)");
            break;
        }
        LItem entry;
        std::string why;
        if (!ReadEntry((*items)[i], entry, why)) {
            engine::Log::Warning("Picture list entry " + std::to_string(i) + " skipped: " + why);
            continue;
        }
        out.items.push_back(std::move(entry));
    }
    return out;
}

}  // namespace litems
