/*
 * Translates interface texts through gettext .mo catalogues, with the English source text as both
 * key and fallback. Init chooses a language code from the saved preference, the settings or the
 * environment, and SetLanguage loads its catalogue into g_catalogue, where Tr, TrN and SourceOf
 * look texts up. While g_catalogue is null the language is English. Pointers from Tr and TrN may
 * point into the catalogue, so they must not be kept across a language change.
 */
#include "framework/I18n.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/storage/PrefStore.h"

namespace i18n {
namespace {

// ReadMo stores an entry only if its first form is not empty, so Tr can take form 0 unchecked. The
// default rule gives form 0 for 1 and form 1 for other counts.
struct Catalogue {
    std::unordered_map<std::string, std::vector<std::string>> entries;  // msgid -> forms
    std::unordered_map<std::string, std::string> sources;               // translation -> msgid
    std::string pluralRule = "n != 1";
};

std::string g_current = "en";
std::unique_ptr<Catalogue> g_catalogue;

// ------------------------------------------------------------- plural rules

// A small C expression parser: n, numbers, ! % * / + - < <= > >= == != && || ?: ( ).
class Plural {
public:
    Plural(const std::string& s, unsigned long n) : s_(s), n_(n) {}
    // Parses and evaluates in one pass, with one method per precedence level, each calling the
    // next tighter one. The result counts only if the whole text was read: "n != 1 x" fails.
    bool Eval(long& out) {
        out = Ternary();
        Skip();
        return ok_ && i_ == s_.size();
    }

private:
    void Skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Moves past op only on a match, so callers can try one operator after another. At the end of
    // the text the comparison simply fails.
    bool Eat(const char* op) {
        Skip();
        const size_t len = std::strlen(op);
        if (s_.compare(i_, len, op) != 0) return false;
        // "<" must not take the first half of "<=", "!" of "!=".
        if (len == 1 && i_ + 1 < s_.size() && s_[i_ + 1] == '=' && std::strchr("<>!=", op[0])) return false;
        if (len == 1 && (op[0] == '&' || op[0] == '|')) return false;
        i_ += len;
        return true;
    }
    long Ternary() {
        long c = Or();
        if (!Eat("?")) return c;
        long a = Ternary();
        if (!Eat(":")) ok_ = false;
        // Both branches must be read to get past them, so both are evaluated and a zero divisor in
        // either one fails the rule.
        long b = Ternary();
        return c ? a : b;
    }
    long Or() {
        long v = And();
        while (Eat("||")) {
            // Parsed before the || below: written as v || And(), a true v would skip the call and
            // leave the right side unread.
            long r = And();
            v = v || r;
        }
        return v;
    }
    long And() {
        long v = Eq();
        while (Eat("&&")) {
            long r = Eq();
            v = v && r;
        }
        return v;
    }
    long Eq() {
        long v = Rel();
        for (;;) {
            if (Eat("==")) v = v == Rel();
            else if (Eat("!=")) v = v != Rel();
            else return v;
        }
    }
    long Rel() {
        long v = Add();
        for (;;) {
            if (Eat("<=")) v = v <= Add();
            else if (Eat(">=")) v = v >= Add();
            else if (Eat("<")) v = v < Add();
            else if (Eat(">")) v = v > Add();
            else return v;
        }
    }
    long Add() {
        long v = Mul();
        for (;;) {
            if (Eat("+")) v = v + Mul();
            else if (Eat("-")) v = v - Mul();
            else return v;
        }
    }
    long Mul() {
        long v = Unary();
        for (;;) {
            if (Eat("*")) v = v * Unary();
            else if (Eat("/") || Eat("%")) {
                // Eat stops just behind the operator, so the previous character tells which of the
                // two matched.
                const bool mod = s_[i_ - 1] == '%';
                long r = Unary();
                // Division by zero is undefined in C++, so it makes the rule unreadable instead.
                if (r == 0) {
                    ok_ = false;
                    return 0;
                }
                v = mod ? v % r : v / r;
            } else return v;
        }
    }
    long Unary() {
        if (Eat("!")) return !Unary();
        Skip();
        // Each open parenthesis holds one level, so an n inside 64 of them would be level 65 and
        // fails.
        if (i_ >= s_.size() || ++depth_ > 64) {
            ok_ = false;
            return 0;
        }
        long v = 0;
        if (Eat("(")) {
            v = Ternary();
            if (!Eat(")")) ok_ = false;
        } else if (s_[i_] == 'n') {
            ++i_;
            v = static_cast<long>(n_);
        } else if (std::isdigit(static_cast<unsigned char>(s_[i_]))) {
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
                v = v * 10 + (s_[i_++] - '0');
        } else {
            ok_ = false;
        }
        --depth_;
        return v;
    }

    // A reference, so the expression text must outlive the parser.
    const std::string& s_;
    unsigned long n_;
    size_t i_ = 0;
    int depth_ = 0;
    bool ok_ = true;
};

// ------------------------------------------------------------- .mo files

uint32_t Word(const std::string& data, size_t at, bool swap) {
    uint32_t w = 0;
    std::memcpy(&w, data.data() + at, 4);
    return swap ? __builtin_bswap32(w) : w;
}

// Reads a compiled catalogue; null (with a log line) when it is not one.
std::unique_ptr<Catalogue> ReadMo(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return nullptr;
    constexpr size_t kMaxBytes = 8u << 20;
    // One byte more than allowed, so a file over the limit shows by its length after reading.
    std::string data(kMaxBytes + 1, '\0');
    f.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<size_t>(f.gcount()));
    auto refuse = [&](const char* why) {
        engine::Log::Warning("i18n: " + path + ": " + why);
        return std::unique_ptr<Catalogue>();
    };
    if (data.size() > kMaxBytes) return refuse("larger than 8 MB");
    if (data.size() < 28) return refuse("not a catalogue");
    // Read in this machine's byte order. The reversed value means the file was written in the
    // other order, and every later word is swapped.
    const uint32_t magic = Word(data, 0, false);
    bool swap;
    if (magic == 0x950412de) swap = false;
    else if (magic == 0xde120495) swap = true;
    else return refuse("not a catalogue");
    const uint32_t count = Word(data, 8, swap), origins = Word(data, 12, swap), translations = Word(data, 16, swap);
    // Each entry takes 8 bytes in each of two tables. Bounding count first keeps the subtractions
    // from wrapping: 100 bytes allow 6 entries, and then both tables must start at or before 52.
    if (count > data.size() / 16 || origins > data.size() - 8ull * count || translations > data.size() - 8ull * count)
        return refuse("bad table");
    auto text = [&](uint32_t table, uint32_t i, std::string& out) {
        const uint32_t len = Word(data, table + 8 * i, swap), at = Word(data, table + 8 * i + 4, swap);
        // Subtracting after the check on at avoids the sum at + len, which could wrap in 32 bits.
        if (at > data.size() || len > data.size() - at) return false;
        out.assign(data, at, len);
        return true;
    };
    auto cat = std::make_unique<Catalogue>();
    for (uint32_t i = 0; i < count; ++i) {
        std::string id, str;
        if (!text(origins, i, id) || !text(translations, i, str)) return refuse("entry out of the file");
        if (id.empty()) {
            // The header: only the plural rule matters here.
            const size_t p = str.find("plural=");
            if (p != std::string::npos) {
                std::string rule = str.substr(p + 7);
                // "nplurals=2; plural=(n != 1);" leaves "(n != 1)". The search passes over
                // "nplurals=" because of its s.
                rule = rule.substr(0, rule.find_first_of(";\n"));
                long probe = 0;
                // A trial run with 1 shows whether the rule can be read; if not, the default
                // stays.
                if (Plural(rule, 1).Eval(probe)) cat->pluralRule = rule;
                else engine::Log::Warning("i18n: " + path + ": unreadable plural rule");
            }
            continue;
        }
        // A plural entry is "singular\0plural" -> "form0\0form1...".
        const std::string key = id.substr(0, id.find('\0'));
        std::vector<std::string> forms;
        for (size_t start = 0;;) {
            const size_t end = str.find('\0', start);
            forms.push_back(str.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (forms.empty() || forms[0].empty()) continue;  // untranslated: the source text serves
        // Must come before the move below, which empties forms. If two sources share a
        // translation, emplace keeps the first.
        cat->sources.emplace(forms[0], key);
        cat->entries[key] = std::move(forms);
    }
    return cat;
}

std::string ExeDir() {
    char buf[4096];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return std::filesystem::path(buf).parent_path().string();
}

bool IsDir(const std::string& p) {
    // With an error code, a missing path gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

const std::vector<Language>& Languages() {
    static const std::vector<Language> kAll = {
        {"en", "English"},  {"de", "Deutsch"},  {"fr", "Français"},    {"es", "Español"},
        {"pt_BR", "Português (Brasil)"}, {"it", "Italiano"}, {"ru", "Русский"},
    };
    return kAll;
}

// A configured directory is returned unchecked. Otherwise the German folder serves as the probe
// for a catalogue tree, and two steps up from it is the locale root.
std::string LocaleDir() {
    if (auto s = engine::Settings::Find("locale_dir")) return *s;
    const std::string exe = ExeDir();
    for (const std::string& c : {exe + "/../share/locale/de/LC_MESSAGES", exe + "/locale/de/LC_MESSAGES"})
        if (IsDir(c)) return std::filesystem::weakly_canonical(c + "/../..").string();
    return exe + "/locale";
}

// Takes a colon-separated list, and the first entry that fits wins: "nl:de_AT.UTF-8:fr" gives
// "de", since nl is not offered. An empty list gives "en".
std::string Resolve(const std::string& localeList) {
    size_t start = 0;
    while (start <= localeList.size()) {
        size_t end = localeList.find(':', start);
        if (end == std::string::npos) end = localeList.size();
        std::string name = localeList.substr(start, end - start);
        name = name.substr(0, name.find_first_of(".@"));  // no encoding or modifier
        if (name == "C" || name == "POSIX") return "en";
        std::string lang = name.substr(0, name.find('_'));
        for (auto& ch : lang) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The exact name first (pt_BR), then the language alone (de_AT -> de, pt_PT -> pt_BR).
        for (const Language& l : Languages())
            if (name == l.code) return l.code;
        for (const Language& l : Languages())
            if (!lang.empty() && (l.code == lang || std::string(l.code).rfind(lang + "_", 0) == 0)) return l.code;
        start = end + 1;
    }
    return "en";
}

// The first variable that is not empty decides alone: LANGUAGE=nl gives English even if LANG names
// German.
std::string FromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return Resolve(v);
    }
    return "en";
}

bool SetLanguage(const std::string& code) {
    // Back to English first, so each failing return below leaves a consistent state.
    g_catalogue.reset();
    g_current = "en";
    if (code == "en") return true;
    bool known = false;
    // Codes must match exactly here; a name such as de_AT has to go through Resolve first.
    for (const Language& l : Languages()) known = known || code == l.code;
    if (!known) return false;
    auto cat = ReadMo(LocaleDir() + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo");
    if (!cat) {
        engine::Log::Warning("i18n: no catalogue for " + code + " in " + LocaleDir() + "; English it is");
        return false;
    }
    g_catalogue = std::move(cat);
    g_current = code;
    return true;
}

void Init() {
    std::string code;
    engine::PrefStore* prefs = engine::PrefStore::Default();
    if (prefs && prefs->HasKey(kLanguageKey)) code = Resolve(prefs->GetString(kLanguageKey));
    else if (auto s = engine::Settings::Find("language")) code = Resolve(*s);
    else code = FromEnvironment();
    static bool told = false;
    // Repeated calls reload only on a change. After a failed load g_current is "en", so the next
    // call tries the wanted language again.
    if (code != g_current || (code != "en" && !g_catalogue) || !told) {
        SetLanguage(code);
        engine::Log::Info("i18n: texts in " + g_current);
        told = true;
    }
}

const std::string& Current() { return g_current; }

// Without a translation the caller's own pointer comes back, null included.
const char* Tr(const char* msgid) {
    if (!g_catalogue || !msgid) return msgid;
    auto it = g_catalogue->entries.find(msgid);
    return it == g_catalogue->entries.end() ? msgid : it->second[0].c_str();
}

std::string Tr(const std::string& msgid) { return Tr(msgid.c_str()); }

const char* TrN(const char* singular, const char* plural, long n) {
    // The sign is dropped, so -1 takes the same form as 1.
    const unsigned long count = n < 0 ? static_cast<unsigned long>(-n) : static_cast<unsigned long>(n);
    if (!g_catalogue) return count == 1 ? singular : plural;
    auto it = g_catalogue->entries.find(singular);
    if (it == g_catalogue->entries.end()) return count == 1 ? singular : plural;
    long form = EvalPlural(g_catalogue->pluralRule, count);
    // An unreadable rule (-1) or a form the entry lacks falls back to the English choice, then to
    // form 0. With two forms, a rule giving 2 for n = 5 ends at form 1.
    if (form < 0 || form >= static_cast<long>(it->second.size())) form = count == 1 ? 0 : 1;
    if (form >= static_cast<long>(it->second.size())) form = 0;
    return it->second[static_cast<size_t>(form)].c_str();
}

// Only first forms are indexed, so other plural forms and unknown texts come back unchanged.
std::string SourceOf(const std::string& shown) {
    if (!g_catalogue) return shown;
    auto it = g_catalogue->sources.find(shown);
    return it == g_catalogue->sources.end() ? shown : it->second;
}

// Returns -1 for an unreadable rule, which TrN handles like a form out of range.
long EvalPlural(const std::string& expression, unsigned long n) {
    long v = 0;
    return Plural(expression, n).Eval(v) ? v : -1;
}

}  // namespace i18n
