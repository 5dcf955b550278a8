/*
 * Checks which folder DataFolder chooses, when it creates it, and how its file calls succeed and
 * fail, using real files in a temporary directory. The path override is static and shared by the
 * tests, so the fixture clears it after each one. Environment variables are swapped only for a
 * scope, which keeps the default path independent of the machine running the tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the object; literals do.
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied because a later setenv may invalidate what getenv returned. An empty optional
        // means the variable was not set, which differs from set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "datafolder-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
    }
    void TearDown() override {
        DataFolder::SetPath("");
        fs::remove_all(root);
    }
    std::string root;
};

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    // Only an absolute XDG_DATA_HOME is used. A relative, empty or unset one falls back to
    // .local/share under HOME.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/pixelrooms"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/pixelrooms"},
        {"", "/home/p", "/home/p/.local/share/pixelrooms"},
        {nullptr, "/home/p", "/home/p/.local/share/pixelrooms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected);
    }
}

TEST_F(DataFolderTest, OverrideIsCreatedOnFirstUse) {
    const std::string dir = root + "/a/b/data";
    DataFolder::SetPath(dir + "/");
    // SetPath only records the folder; the Path call below creates it with its missing parents.
    // The trailing slash is dropped.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(DataFolder::Path(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(DataFolder::FilePath("x.png"), dir + "/x.png");

    // Set before the override is cleared, so that the default folder is created inside root and
    // not in the user's real home.
    EnvVar xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
    DataFolder::SetPath("");
    EXPECT_EQ(DataFolder::Path(), root + "/xdg/pixelrooms");
    EXPECT_TRUE(fs::is_directory(root + "/xdg/pixelrooms"));
}

TEST_F(DataFolderTest, UncreatableFolderIsReported) {
    const std::string file = root + "/plain";
    // A regular file as the parent makes creating the folder fail even for root, which a
    // permission bit would not.
    ASSERT_TRUE(DataFolder::WriteFileAtomic(file, std::string_view("x")));
    DataFolder::SetPath(file + "/sub");
    std::string error;
    EXPECT_FALSE(DataFolder::Ensure(&error));
    EXPECT_NE(error.find(file + "/sub"), std::string::npos) << error;
}

TEST_F(DataFolderTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
    DataFolder::SetPath(root);
    const std::string p = DataFolder::FilePath("pic.png");
    ASSERT_TRUE(DataFolder::WriteFileAtomic(p, std::string(100000, 'a')));
    // Writing 5 bytes over 100000 would leave an old tail if the file were overwritten in place
    // without being cut.
    ASSERT_TRUE(DataFolder::WriteFileAtomic(p, std::string_view("short")));
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(DataFolder::ReadFile(p, got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "short");

    const std::vector<std::uint8_t> empty;
    ASSERT_TRUE(DataFolder::WriteFileAtomic(p, empty));
    ASSERT_TRUE(DataFolder::ReadFile(p, got));
    // got still held "short", so this also shows that reading an empty file clears the buffer.
    EXPECT_TRUE(got.empty());

    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root)) ++entries;
    // Only pic.png may remain; a leftover temporary would be counted too.
    EXPECT_EQ(entries, 1);

    EXPECT_TRUE(DataFolder::Remove(p));
    EXPECT_FALSE(DataFolder::Exists(p));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(DataFolder::Remove(p));
}

TEST_F(DataFolderTest, FailuresComeBackAsText) {
    std::string error;
    EXPECT_FALSE(DataFolder::WriteFileAtomic(root + "/missing/dir/f.txt", std::string_view("x"), &error));
    EXPECT_NE(error.find("missing/dir"), std::string::npos) << error;
    // Writing a file doesn't create missing parent folders, unlike asking for the data folder
    // itself.
    EXPECT_FALSE(fs::exists(root + "/missing"));

    // Filled beforehand so that the check for an empty buffer proves a failed read clears it.
    std::vector<std::uint8_t> out{1, 2, 3};
    error.clear();
    EXPECT_FALSE(DataFolder::ReadFile(root + "/nope.txt", out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("nope.txt"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(DataFolder::ReadFile(root, out, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
