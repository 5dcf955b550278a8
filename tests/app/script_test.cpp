/*
 * Checks the script parser from three sides: a script with every command, a table of faulty
 * scripts with the expected line and reason, and thousands of randomly damaged scripts. Only
 * ParseScript is called, so no app or scene is needed. A good result holds commands with their
 * kind, numbers, text and source line; a bad one holds an error and its line.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/app/Script.h"

using engine::ParseScript;
using K = engine::ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandWithCommentsAndBlankLines) {
    auto r = ParseScript(
        "# a run\n"
        "wait 1.5\n"
        "\n"
        "tap 360 900   # palette\n"
        "drag 100 600 300 600 0.4\n"
        "pinch 360 640 1.5 0.3\n"
        "wheel -3\n"
        "key escape\n"
        "click Home/Grid/Cell_3\n"
        "pick photos/my cat.jpg\n"
        "screenshot out/home.png\n"
        "frames 2\n"
        "quit\n");
    ASSERT_TRUE(r.ok) << r.error;
    // Thirteen source lines less the comment and the blank one leave eleven commands.
    ASSERT_EQ(r.commands.size(), 11u);
    EXPECT_EQ(r.commands[0].kind, K::Wait);
    EXPECT_FLOAT_EQ(r.commands[0].numbers[0], 1.5f);
    EXPECT_EQ(r.commands[1].line, 4);
    EXPECT_EQ(r.commands[2].numbers.size(), 5u);
    EXPECT_EQ(r.commands[6].text, "Home/Grid/Cell_3");
    // The argument runs to the end of the line, so a path may contain spaces.
    EXPECT_EQ(r.commands[7].text, "photos/my cat.jpg");
    EXPECT_EQ(r.commands.back().kind, K::Quit);
}

TEST(Script, BadLinesNameTheLineAndTheReason) {
    struct Case {
        const char* source;
        int line;
        const char* reason;
    } cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"tap 10\n", 1, "tap needs 2 numbers"},
        {"tap 10 abc\n", 1, "'abc' is not a number"},
        {"wait -1\n", 1, "negative"},
        {"quit now\n", 1, "unexpected 'now'"},
        {"\n\nclick\n", 3, "click needs an argument"},
        {"frames 1.5\n", 1, "whole number"},
        {"pinch 1 1 0 1\n", 1, "positive"},
        {"wait nan\n", 1, "not a number"},
    };
    // The reason is only part of the message, so its wording may grow as long as the line prefix
    // and this text remain.
    for (const Case& c : cases) {
        auto r = ParseScript(c.source);
        EXPECT_FALSE(r.ok) << c.source;
        EXPECT_EQ(r.errorLine, c.line) << c.source;
        EXPECT_NE(r.error.find("line " + std::to_string(c.line) + ": "), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // Nothing is handed out from a faulty script, not even the valid "wait 1" before the
        // unknown command in the first case.
        EXPECT_TRUE(r.commands.empty());
    }
}

// Bounded random input: the parser must answer (ok or a line-numbered error) and never crash.
TEST(Script, RandomInputNeverCrashes) {
    // The fixed seed gives the same sequence on each run, so a failing input can be reproduced.
    std::mt19937 rng(1234);
    const std::string alphabet = "waitpdrgscklqu 0123456789.-#\n\t/xe\x01\xff";
    // Starting from a valid script and making 1 to 12 edits keeps much of the input close to real
    // commands, so it gets past the first word.
    const std::string seed = "wait 1\ntap 1 2\ndrag 1 2 3 4 5\nclick A/B\nscreenshot x.png\n";
    for (int i = 0; i < 3000; ++i) {
        std::string s = seed;
        int edits = 1 + static_cast<int>(rng() % 12);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, which is valid for an insert at the end; erasing
            // and replacing need a character there and test for it.
            size_t pos = rng() % (s.size() + 1);
            switch (rng() % 3) {
                case 0: s.insert(pos, 1, alphabet[rng() % alphabet.size()]); break;
                case 1: if (pos < s.size()) s.erase(pos, 1); break;
                default: if (pos < s.size()) s[pos] = static_cast<char>(rng() % 256); break;
            }
        }
        auto r = ParseScript(s);
        if (!r.ok) {
            EXPECT_GT(r.errorLine, 0);
            // rfind with position 0 matches only at the start, so the message must begin with
            // "line ".
            EXPECT_EQ(r.error.rfind("line ", 0), 0u);
        }
    }
}
