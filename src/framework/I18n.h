// The game's texts in the player's language. The English texts in the code
// are the source strings; the catalogues (po/*.po, compiled to
// LANG/LC_MESSAGES/pixelrooms.mo) give the translations. The .mo files are
// read here rather than through libintl so the language can change while the
// game runs and does not depend on the machine having the locale installed.
//
// The language: the player's choice kept in the preference store ("language"),
// else the setting `language`, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
// Anything without a catalogue is English.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace i18n {

inline constexpr const char* kDomain = "pixelrooms";
inline constexpr const char* kLanguageKey = "language";  // preference store key

struct Language {
    const char* code;  // catalogue name ("pt_BR")
    const char* name;  // in its own language
};
// English first, then every language with a catalogue, in the settings row's order.
const std::vector<Language>& Languages();

// Picks the language as described above and loads its catalogue.
void Init();
// Switches to a language ("en" or one of Languages()); false for one without a
// usable catalogue, which leaves English. Texts already shown are not redrawn.
bool SetLanguage(const std::string& code);
const std::string& Current();
// The first code of Languages() that a locale list ("de_AT.UTF-8:fr") names; "en" for none.
std::string Resolve(const std::string& localeList);
// From LANGUAGE, LC_ALL, LC_MESSAGES, LANG (the first set), as Resolve does.
std::string FromEnvironment();
// Where LANG/LC_MESSAGES/pixelrooms.mo are looked for: the setting `locale_dir`,
// PREFIX/share/locale beside the binary, the build tree's locale folder.
std::string LocaleDir();

// The translation of a source text, or the text itself.
const char* Tr(const char* msgid);
std::string Tr(const std::string& msgid);
// The plural form for n by the catalogue's rule (English: n == 1).
const char* TrN(const char* singular, const char* plural, long n);
// The source text a shown text came from in the current language; the text
// itself when it is none of the translations.
std::string SourceOf(const std::string& shown);

// printf-style formatting of a translated format ("%d pictures").
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Evaluates a catalogue's plural expression for n; -1 when it cannot be parsed.
long EvalPlural(const std::string& expression, unsigned long n);

}  // namespace i18n

// Marks a text for the catalogue and translates it; N_ only marks (tables,
// translated where they are shown); P_ picks the plural form for n.
#define _(text) ::i18n::Tr(text)
#define N_(text) text
#define P_(singular, plural, n) ::i18n::TrN(singular, plural, static_cast<long>(n))
