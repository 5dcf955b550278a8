// Reading the remote picture document: fields by name, defaults, and the
// entries that must never reach file names or the network.
#include <gtest/gtest.h>

#include "catalogue/LItem.h"
#include "engine/core/Log.h"

namespace {

std::string Doc(const std::string& entries) { return "{\"items\":[" + entries + "]}"; }

// Arguments go into the text unescaped, so a test can pass a JSON escape for the parser to decode.
// The defaults are one https and one http address: entries built from them also show that both
// schemes are accepted.
std::string Entry(const std::string& name, const std::string& color = "https://img.example/c.png",
                  const std::string& gray = "http://img.example/g.png") {
    return "{\"itemName\":\"" + name + "\",\"colorImageUrl\":\"" + color + "\",\"grayImageUrl\":\"" + gray + "\"}";
}

}  // namespace

TEST(LItems, FieldsAreMatchedByNameWithDefaultsAndExtrasIgnored) {
    auto parsed = litems::Parse(
        Doc("{\"videoToUnlock\":true,\"extra\":[1,2],\"grayImageUrl\":\"https://h/g.png\",\"itemName\":\"cat-2_b\","
            "\"colorImageUrl\":\"https://h/c.png\"}," +
            Entry("dog")) +
        "");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->items.size(), 2u);
    EXPECT_EQ(parsed->items[0], (LItem{"cat-2_b", "https://h/c.png", "https://h/g.png", true}));
    EXPECT_EQ(parsed->items[1].itemName, "dog");
    // Entry writes no such field, so the value is the default and not a parsed false.
    EXPECT_FALSE(parsed->items[1].videoToUnlock);

    // No "items" or an empty one: no entries, not an error.
    for (const char* text : {"{}", "{\"items\":[]}", "{\"items\":null,\"other\":1}"}) {
        // A null list counts as a missing one, while an object or a text in its place is refused
        // in the next test.
        auto empty = litems::Parse(text);
        ASSERT_TRUE(empty) << text;
        EXPECT_TRUE(empty->items.empty()) << text;
    }
}

TEST(LItems, DocumentsThatAreNotAListAreRefused) {
    for (const char* text : {"", "not json", "{\"items\": [", "[1, 2]", "\"items\"", "{\"items\": {\"a\": 1}}",
                             "{\"items\": \"cat\"}"}) {
        std::string error;
        EXPECT_FALSE(litems::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Nested 100 000 levels: refused before it is parsed.
    std::string error;
    // The brackets are balanced, so the text is well-formed JSON and depth alone can refuse it;
    // the exact message tells this from a syntax error.
    EXPECT_FALSE(litems::Parse(R"({"items":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}", &error));
    EXPECT_EQ(error, "the document nests too deeply");
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(litems::Parse(R"({"items":[], "note":")" + std::string(100, '[') + "\"}"));
}

TEST(LItems, EntriesThatBreakTheRulesAreSkippedWithALogLine) {
    struct Case {
        std::string entry;
        const char* why;
    };
    const std::string longName(65, 'a');
    // Each case breaks one rule and keeps the rest of the entry valid, so a skip points to that
    // rule.
    const Case bad[] = {
        {Entry(""), "empty name"},
        {"{\"colorImageUrl\":\"https://h/c.png\",\"grayImageUrl\":\"https://h/g.png\"}", "no name"},
        {Entry(longName), "65 characters"},
        {Entry("../../etc/passwd"), "path"},
        {Entry("a b"), "space"},
        {Entry("caf\\u00e9"), "not ASCII"},
        {Entry("x.png"), "dot"},
        {Entry("cat", "ftp://h/c.png"), "ftp"},
        {Entry("cat", "https://h/c.png", "file:///etc/passwd"), "file"},
        {Entry("cat", "javascript:alert(1)"), "script"},
        {Entry("cat", "https://"), "no host"},
        {Entry("cat", "/img/c.png"), "relative"},
        {Entry("cat", "https://h/a b.png"), "space in address"},
        {"{\"itemName\":7,\"colorImageUrl\":\"https://h/c.png\",\"grayImageUrl\":\"https://h/g.png\"}", "number"},
        {"{\"itemName\":\"cat\",\"colorImageUrl\":\"https://h/c.png\",\"grayImageUrl\":\"https://h/g.png\","
         "\"videoToUnlock\":\"yes\"}",
         "text flag"},
        {"\"cat\"", "not an object"},
    };
    for (const Case& c : bad) {
        // One capture per case: all of them log the same words, and a line from an earlier case
        // would hide a missing one.
        engine::LogCapture log;
        // The bad entry comes first, hence index 0 in the log, and the good one after it shows
        // that parsing goes on past a skip.
        auto parsed = litems::Parse(Doc(c.entry + "," + Entry("ok")));
        ASSERT_TRUE(parsed) << c.why;
        ASSERT_EQ(parsed->items.size(), 1u) << c.why;
        EXPECT_EQ(parsed->items[0].itemName, "ok") << c.why;
        EXPECT_TRUE(log.Contains("entry 0 skipped")) << c.why << ": " << log.Text();
    }
    // The limits themselves are fine.
    const std::string maxName(64, 'Z');
    // 64 characters is the longest name, one is the shortest, and the third name mixes both cases,
    // a digit, a hyphen and an underscore.
    auto parsed = litems::Parse(Doc(Entry(maxName) + "," + Entry("a") + "," + Entry("A-9_z")));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->items.size(), 3u);
}

TEST(LItemsTest, AListKeepsItsFirstFewHundredEntries) {
    std::string doc = "{\"items\": [";
    for (int i = 0; i < 3000; ++i)
        doc += (i ? "," : "") + std::string("{\"itemName\": \"p") + std::to_string(i) +
               "\", \"colorImageUrl\": \"http://h/c.png\", \"grayImageUrl\": \"http://h/g.png\"}";
    doc += "]}";
    engine::LogCapture log;
    auto parsed = litems::Parse(doc);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->items.size(), litems::kMaxEntries);
    // Names count from p0, so with 300 kept the last one is p299: the list is cut at its end and
    // keeps the document's order.
    EXPECT_EQ(parsed->items.back().itemName, "p" + std::to_string(litems::kMaxEntries - 1));
    EXPECT_TRUE(log.Contains("entries after the first 300 left out (2700 more)")) << log.Text();
}
