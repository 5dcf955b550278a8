// The game's languages: the catalogues' plural rules and locale names, every
// text of the code translated in every catalogue, the compiled catalogues
// read back, and the language followed, chosen, kept and fallen back from.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/ui/Text.h"
#include "feedback/ChoiceButtons.h"
#include "framework/I18n.h"
#include "economy/DailyController.h"
#include "economy/RewardWindow.h"
#include "economy/TutorialController.h"
#include "economy/TutorialWindow.h"
#include "loop/LoopFixture.h"
#include "map/BuyMapLevelWindow.h"
#include "support/GameBinary.h"

namespace {

// Keeps the order of po/LINGUAS, which matters: the tests compare the list with a fixed sequence
// and press the panel's language button expecting the same one. A file that cannot be opened gives
// an empty list, not an error.
std::vector<std::string> Linguas() {
    std::vector<std::string> out;
    std::ifstream in(std::string(PR_SOURCE_DIR) + "/po/LINGUAS");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

// The compiled catalogues of this build, for the tests that run in this process.
void UseBuiltCatalogues() { engine::Settings::Set("locale_dir", std::string(PR_BINARY_DIR) + "/locale"); }

// The words (three letters or more, lower case) of a .po file's quoted texts;
// `key` picks the lines: "msgid" for the English side, "msgstr" for a language's.
std::set<std::string> WordsOf(const std::string& file, const std::string& key) {
    // Works on the raw lines, one state flag and no real parser: a line starting with "msg"
    // decides whether its text counts, and the quoted lines after it inherit that. Being a prefix,
    // "msgid" also takes msgid_plural and "msgstr" takes msgstr[0], msgstr[1] and so on.
    std::set<std::string> out;
    std::ifstream in(file);
    bool inside = false;
    // ASCII letters alone: Cyrillic texts give no words, and an accented letter splits one, so
    // "Réglages" counts as "glages".
    const std::regex word("[A-Za-z]{3,}");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("msg", 0) == 0) inside = line.rfind(key, 0) == 0;
        // The catalogue header is itself a msgstr, and its Content-Type line would put "text" and
        // "plain" among the language's own words, hiding them when EnglishShown looks for
        // leftovers.
        if (!inside || line.find('"') == std::string::npos || line.find("Content-Type") != std::string::npos) continue;
        for (std::sregex_iterator w(line.begin(), line.end(), word), end; w != end; ++w) {
            std::string lower = w->str();
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out.insert(lower);
        }
    }
    return out;
}

}  // namespace

// Besides the forms of English, French and Russian style rules, a rule that cannot be evaluated
// must give -1: a modulo by zero, a missing bracket, a missing branch or an empty rule.
TEST(I18nRules, PluralRulesPickTheCatalogueForm) {
    // Worked through for 112: 112%10 is 2, inside 2..4, but 112%100 is 12, neither below 10 nor at
    // least 20, so the form is 2. For 22 the last test holds (22 >= 20) and the form is 1.
    const std::string ru = "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    const struct {
        std::string rule;
        unsigned long n;
        long form;
    } cases[] = {
        {"(n != 1)", 0, 1}, {"(n != 1)", 1, 0}, {"(n != 1)", 2, 1},  {"(n > 1)", 0, 0},   {"(n > 1)", 1, 0},
        {"(n > 1)", 2, 1},  {ru, 1, 0},          {ru, 21, 0},        {ru, 11, 2},         {ru, 3, 1},
        {ru, 14, 2},        {ru, 22, 1},         {ru, 5, 2},         {ru, 101, 0},        {ru, 112, 2},
        {"n%0", 3, -1},     {"(n != 1", 3, -1},  {"n ? : 1", 3, -1}, {"", 3, -1},         {"!n", 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(i18n::EvalPlural(c.rule, c.n), c.form) << c.rule << " n=" << c.n;
}

// Encoding and @modifier are ignored, and a territory without its own catalogue takes the one of
// the same language, so pt_PT gets pt_BR. A colon list is tried from the left: "xx:sv:fr" reaches
// fr, while "en_GB:de" and "C.UTF-8:de" stop at English although a German catalogue exists.
TEST(I18nRules, LocaleNamesPickALanguageWithACatalogueOrEnglish) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"},       {"fr_CA.UTF-8@euro", "fr"}, {"pt_BR.UTF-8", "pt_BR"},
        {"pt_PT", "pt_BR"},    {"ru_RU.KOI8-R", "ru"}, {"es", "es"},              {"it_CH", "it"},
        {"xx", "en"},          {"C", "en"},           {"POSIX", "en"},           {"", "en"},
        {"xx:sv:fr", "fr"},    {"en_GB:de", "en"},    {"e", "en"},               {"C.UTF-8:de", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(i18n::Resolve(c.locale), c.code) << c.locale;
}

TEST(I18nCatalogues, EveryTextOfTheCodeIsTranslatedInEveryLanguage) {
    // Both tools are run through the shell below; without them the test is skipped, as a failure
    // would say nothing about the translations.
    if (!OnPath("msgfmt") || !OnPath("xgettext")) GTEST_SKIP() << "gettext missing";
    const std::vector<std::string> languages = Linguas();
    ASSERT_EQ(languages, (std::vector<std::string>{"de", "fr", "es", "pt_BR", "it", "ru"}));
    const std::string dir = std::string(PR_SOURCE_DIR) + "/po/";
    // The template from the code as it is now, so a text marked since the last update counts.
    char tmpl[] = "/tmp/i18n_pot_XXXXXX";
    // mkdtemp writes the final name over the X's, so the template has to be a writable array and
    // not a string literal.
    const std::string tmp = mkdtemp(tmpl);
    const std::string pot = tmp + "/pixelrooms.pot";
    GameRun made = RunShell("POT=" + pot + " " + PR_SOURCE_DIR + "/scripts/update-po");
    ASSERT_EQ(made.status, 0) << made.output;
    for (const std::string& lang : languages) {
        SCOPED_TRACE(lang);
        // msgfmt judges the entries already in the .po file: their format and whether each is
        // translated. It cannot notice a text that was never merged into that file, which is why
        // msgcmp follows with the fresh template.
        GameRun stats = RunShell("msgfmt --check --statistics -o /dev/null " + dir + lang + ".po");
        EXPECT_EQ(stats.status, 0) << stats.output;
        // The full stop directly after "messages" is the point: msgfmt adds counts of fuzzy or
        // untranslated entries after a comma on the same line, and then this pattern no longer
        // matches.
        EXPECT_TRUE(std::regex_search(stats.output, std::regex("^[0-9]+ translated messages\\.\n?$",
                                                               std::regex::multiline)))
            << stats.output;
        EXPECT_EQ(stats.output.find("untranslated"), std::string::npos) << stats.output;
        EXPECT_EQ(stats.output.find("fuzzy"), std::string::npos) << stats.output;
        // Every entry of the fresh template has its translation.
        GameRun compare = RunShell("msgcmp " + dir + lang + ".po " + pot);
        EXPECT_EQ(compare.status, 0) << compare.output;
    }
    std::filesystem::remove_all(tmp);
}

// The singular texts (msgid) of a .po or .pot file, escapes undone.
static std::vector<std::string> MsgidsOf(const std::string& file) {
    // Collects one entry at a time: the text gathers in `current` and is stored when the next
    // keyword line arrives. Each msgid is followed by a msgstr or msgid_plural, so the last entry
    // of a file is stored too.
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string current;
    bool inside = false;
    // Expects a line that ends with its closing quote, since the last character is dropped unseen.
    // In the loop \n becomes a line break and another escape gives the character after the
    // backslash, so \" becomes a plain quote.
    auto unquote = [](const std::string& line) {
        std::string q = line.substr(line.find('"') + 1);
        q.pop_back();
        std::string r;
        for (size_t i = 0; i < q.size(); ++i) {
            if (q[i] == '\\' && i + 1 < q.size()) {
                ++i;
                r.push_back(q[i] == 'n' ? '\n' : q[i]);
            } else {
                r.push_back(q[i]);
            }
        }
        return r;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("msg", 0) == 0) {
            // The header entry has an empty msgid and is left out here.
            if (inside && !current.empty()) out.push_back(current);
            // The space after "msgid" keeps msgid_plural out, so plural texts are not in the
            // result.
            inside = line.rfind("msgid ", 0) == 0;
            current = inside ? unquote(line) : "";
        } else if (inside && !line.empty() && line[0] == '"') {
            // Long texts are written as an empty msgid followed by quoted lines; joining them
            // restores the one string that the code passes to Tr.
            current += unquote(line);
        }
    }
    return out;
}

// A switch finds each shown label's English text from its translation: two
// texts with one translation would come back as the same one.
TEST(I18nCatalogues, NoTwoTextsShareATranslation) {
    UseBuiltCatalogues();
    const std::vector<std::string> ids = MsgidsOf(std::string(PR_SOURCE_DIR) + "/po/pixelrooms.pot");
    // A missing or unreadable template would give an empty list, and the loops below would then
    // pass without checking a single text.
    ASSERT_GT(ids.size(), 50u);
    for (const std::string& lang : Linguas()) {
        ASSERT_TRUE(i18n::SetLanguage(lang)) << lang;
        // A round trip through the reverse lookup: if two ids had the same translation, SourceOf
        // could return just one of them and the other id would fail here.
        for (const std::string& id : ids) EXPECT_EQ(i18n::SourceOf(i18n::Tr(id.c_str())), id) << lang << ": " << i18n::Tr(id.c_str());
    }
    // The settings and the current language belong to the whole process, so they are put back for
    // the tests that run after this one.
    engine::Settings::Clear();
    i18n::SetLanguage("en");
}

TEST(I18nCatalogues, TheCompiledCataloguesGiveTheTranslationsAndEnglishIsTheFallback) {
    UseBuiltCatalogues();
    ASSERT_TRUE(i18n::SetLanguage("de"));
    EXPECT_STREQ(i18n::Tr("Settings"), "Einstellungen");
    EXPECT_EQ(i18n::SourceOf("Einstellungen"), "Settings");
    EXPECT_STREQ(i18n::Tr("not a text of the game"), "not a text of the game");
    ASSERT_TRUE(i18n::SetLanguage("ru"));
    EXPECT_STREQ(i18n::Tr("Settings"), "Настройки");
    // Unknown or missing: English.
    EXPECT_FALSE(i18n::SetLanguage("xx"));
    EXPECT_EQ(i18n::Current(), "en");
    EXPECT_STREQ(i18n::Tr("Settings"), "Settings");
    engine::Settings::Set("locale_dir", "/nonexistent");
    // German loaded earlier in this test, so the failure shows that a switch looks in the
    // directory set now and does not reuse what was read before.
    EXPECT_FALSE(i18n::SetLanguage("de"));
    EXPECT_EQ(i18n::Current(), "en");
    engine::Settings::Clear();
    i18n::SetLanguage("en");
}

// The game in the locale's language; the settings panel's choice wins and is kept.
class LanguageTest : public LoopTest {
protected:
    // The environment and the catalogue directory must be ready before the base SetUp, which
    // starts the game and with it the choice of language.
    void SetUp() override {
        const char* forced = getenv("PIXELROOMS_LANGUAGE");
        // Copied before unsetenv, which may invalidate the pointer that getenv returned. An unset
        // variable is kept as an empty string, and TearDown then restores nothing.
        forced_ = forced ? forced : "";
        unsetenv("PIXELROOMS_LANGUAGE");
        setenv("LANGUAGE", "de", 1);
        UseBuiltCatalogues();
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        unsetenv("LANGUAGE");
        if (!forced_.empty()) setenv("PIXELROOMS_LANGUAGE", forced_.c_str(), 1);
        engine::Settings::Clear();
        i18n::SetLanguage("en");
    }
    std::string TextAt(const std::string& path) {
        auto* g = Find(path);
        auto* t = g ? g->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }
    // Shown texts still in English: a source text whose translation differs,
    // or a text with an English word of the game that the language does not
    // use itself (a text built in the code without the catalogue).
    std::vector<std::string> EnglishShown() {
        const std::string po = std::string(PR_SOURCE_DIR) + "/po/";
        std::set<std::string> english = WordsOf(po + "pixelrooms.pot", "msgid");
        // A word that the language's own texts use proves nothing: if a German translation
        // contains "bonus", finding it on the screen is no sign of English.
        for (const std::string& w : WordsOf(po + i18n::Current() + ".po", "msgstr")) english.erase(w);
        std::vector<engine::Text*> texts;
        for (size_t i = 0; i < app.GetWorld().RootCount(); ++i) app.GetWorld().Root(i)->GetComponentsInChildren(texts);
        std::vector<std::string> out;
        const std::regex word("[A-Za-z]{3,}");
        for (engine::Text* t : texts) {
            // Hidden and empty texts are passed over, so a call judges the screen as it stands and
            // each window has to be open when it is checked.
            if (!t->IsActiveAndEnabled() || t->text.empty()) continue;
            // Finds whole source texts. A text put together in code, say "Level 3", is no entry of
            // the catalogue and comes back unchanged; the word search below catches it if "level"
            // is among the remaining English words.
            bool left = i18n::Tr(t->text) != t->text;
            for (std::sregex_iterator w(t->text.begin(), t->text.end(), word), end; w != end && !left; ++w) {
                std::string lower = w->str();
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                left = english.count(lower) > 0;
            }
            if (left) out.push_back(t->text);
        }
        return out;
    }
    // The value of PIXELROOMS_LANGUAGE from before the test, empty if there was none.
    std::string forced_;
};

TEST_F(LanguageTest, TheLocaleSetsTheLanguageAndThePanelsChoiceIsKept) {
    const std::string panel = "canvasSettings/background/substrate/";
    EXPECT_EQ(i18n::Current(), "de");
    Run("click canvasHome/settingsButton\nwait 0.5\n");
    EXPECT_EQ(TextAt(panel + "Title"), "Einstellungen");
    EXPECT_EQ(TextAt(panel + "LanguageButton"), "Deutsch");
    // The next language: every label follows at once.
    Run("click " + panel + "LanguageButton\n");
    EXPECT_EQ(i18n::Current(), "fr");
    EXPECT_EQ(TextAt(panel + "Title"), "Réglages");
    EXPECT_EQ(TextAt(panel + "LanguageButton"), "Français");
    EXPECT_EQ(Prefs().GetString(i18n::kLanguageKey), "fr");
    // Kept over the locale at the next start.
    Stop();
    // LANGUAGE is still "de" here, so French after the restart can come only from the saved
    // choice.
    Start();
    EXPECT_EQ(i18n::Current(), "fr");
    Run("click canvasHome/settingsButton\nwait 0.5\n");
    EXPECT_EQ(TextAt(panel + "Title"), "Réglages");
}

// Labels with numbers in them follow a switch at once too: the level bar
// behind the panel and the panel's version line.
TEST_F(LanguageTest, ASwitchPutsTheLabelsWithNumbersInTheNewLanguage) {
    const std::string panel = "canvasSettings/background/substrate/";
    Run("click canvasHome/Footer/Tab_0\nframes 2\nclick canvasHome/settingsButton\nwait 0.5\n");
    ASSERT_EQ(TextAt("canvasHome/levelProgress/Text"), "Fertig 0 / Offen 18");
    // Five presses go from de through fr, es, pt_BR and it to ru, in the order of po/LINGUAS; a
    // language added or moved there changes the count needed.
    for (int i = 0; i < 5; ++i) Run("click " + panel + "LanguageButton\n");
    ASSERT_EQ(i18n::Current(), "ru");
    EXPECT_EQ(TextAt("canvasHome/levelProgress/Text"), "Готово 0 / Осталось 18");
    EXPECT_EQ(TextAt(panel + "openCheatButton"), "Версия 1.0");
}

// Every screen of the list in German and Russian, tall and wide: no English
// left, and a screenshot of each for looking at (BUILD/loop/i18n_*.png).
struct ScreenCase {
    // Serves as the LANGUAGE value and as the code expected from i18n::Current(), so it must be a
    // catalogue's exact name, "de" and not "de_DE".
    const char* language;
    int width, height;
};

class ScreensInLanguage : public LanguageTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The base SetUp has already started the game in German at its default size. The locale is
    // followed at a start, so the new language and size need a second one.
    void SetUp() override {
        LanguageTest::SetUp();
        setenv("LANGUAGE", GetParam().language, 1);
        Stop();
        Start(GetParam().width, GetParam().height);
    }
    void Look(const std::string& screen) {
        // Comparing with an empty list, and not just testing for emptiness, makes a failure print
        // the texts that were left in English.
        EXPECT_EQ(EnglishShown(), std::vector<std::string>{}) << screen;
        Screenshot(std::string("i18n_") + GetParam().language + "_" + std::to_string(GetParam().width) + "x" +
                   std::to_string(GetParam().height) + "_" + screen);
    }
};

TEST_P(ScreensInLanguage, NoEnglishIsLeftOnAnyScreen) {
    ASSERT_EQ(i18n::Current(), GetParam().language);
    Look("01_home");
    Run("click canvasHome/settingsButton\nwait 0.5\n");
    Look("02_settings");
    Run("click canvasSettings/background/substrate/keysButton\nwait 0.5\n");
    Look("03_keys");
    // One escape for the keys window and one for the settings panel beneath it, so the next window
    // opens over the home screen.
    Run("key escape\nwait 0.5\nkey escape\nwait 0.5\n");

    // The gate is opened directly with its two level names and a count, which spares the test the
    // way there over the map.
    auto* gate = Find("canvasBuyMapLevel")->GetComponentInChildren<BuyMapLevelWindow>(true);
    gate->OpenWindow(Tamsel::Map::MapController::GetNameLevel(LevelKey::Room_2),
                     Tamsel::Map::MapController::GetNameLevel(LevelKey::Room_1), 3);
    Run("wait 0.5\n");
    Look("04_level_gate");
    Run("key escape\nwait 0.5\n");

    Tamsel::Daily::DailyController::Instance()->ShowDaily();
    Run("wait 0.5\n");
    Look("05_daily_bonus");
    Run("key escape\nwait 0.5\n");

    OpenPicture(1);
    Look("06_painting_screen");
    TutorialController::Instance()->tutorWindow->ShowWindow();
    Run("wait 0.5\n");
    Look("07_tutorial");
    TutorialController::Instance()->tutorWindow->HideWindow();
    RewardWindow::Instance()->OpenWindow(TypeBooster::Bomb);
    Run("wait 0.5\n");
    Look("08_booster_window");
    RewardWindow::Instance()->CloseWindow();
    Run("wait 0.5\n");
    PaintAll();
    Run("wait 3\n");
    // Without this check a completion view that never opened would go unnoticed: the painting
    // screen behind it has no English either, and Look would pass.
    EXPECT_TRUE(Shown("canvasMain/completeDialog"));
    Look("09_completion_view");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensInLanguage,
                         ::testing::Values(ScreenCase{"de", 720, 1280}, ScreenCase{"de", 1280, 720},
                                           ScreenCase{"ru", 720, 1280}, ScreenCase{"ru", 1280, 720}),
                         [](const auto& info) {
                             // Gives names such as "de_720x1280"; gtest accepts only letters,
                             // digits and underscores in them.
                             return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(I18nBinary, TheGameFollowsLanguageAndFallsBackToEnglish) {
    char tmpl[] = "/tmp/i18n_run_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game reads it.
    std::ofstream(dir + "/s.script") << "frames 3\nquit\n";
    const struct {
        const char* language;
        const char* expect;
    } cases[] = {{"de", "texts in de"}, {"ru_RU.UTF-8", "texts in ru"}, {"xx", "texts in en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A fresh data directory for each case, so that nothing saved by the run before can
        // influence the language of the next.
        std::filesystem::remove_all(dir + "/data");
        // The variable is removed with env -u for the child process, leaving LANGUAGE to decide;
        // the test's own environment stays as it is.
        GameRun run = RunShell(std::string("env -u PIXELROOMS_LANGUAGE LANGUAGE=") + c.language + " " + PR_GAME_EXE +
                               " --headless --script " + dir + "/s.script --data-dir " + dir + "/data");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}
