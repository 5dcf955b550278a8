// Where exports go and how they are written: never over an earlier file,
// and a clear failure (with nothing left behind) for a folder that cannot be
// written or a full disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "ExportKit.h"
#include "engine/core/Settings.h"
#include "export/ExportFiles.h"
#include "export/Exporter.h"

namespace fs = std::filesystem;
using export_files::Failure;

namespace {

// Runs the export writer against real folders and checks the returned failure, the names left in
// the folder and the bytes in the files. Each test gets an empty folder of its own, and expected
// names are compared with a sorted listing, so a leftover temporary fails the test. Disk trouble
// is played by swapping the function that does the writing. That function and the settings are
// shared by the whole process and are reset in TearDown, but the unnamed-files switch is not, so a
// test that turns it off must turn it on again.
class ExportFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder;
        // whatever an earlier run with the same id left is removed next.
        dir = fs::path(testing::TempDir()) / ("export_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        export_files::SetWriteFunction(nullptr);
        engine::Settings::Clear();
        fs::remove_all(dir);
    }
    std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        // Directory order is unspecified. Sorting is by byte, so "a (2).png" comes before "a.png",
        // a space being lower than a dot.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    fs::path dir;
};

}  // namespace

TEST_F(ExportFilesTest, NewFilesNeverReplaceEarlierOnes) {
    const std::string folder = (dir / "Pictures/Pixel Rooms").string();  // made on the way
    std::vector<std::string> paths;
    for (const char* text : {"one", "two", "three"}) {
        const export_files::Written w = export_files::WriteNewFile(folder, "Room_1_3", ".png", Bytes(text));
        ASSERT_TRUE(w.ok()) << w.detail;
        paths.push_back(w.path);
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Room_1_3 (2).png", "Room_1_3 (3).png", "Room_1_3.png"}));
    EXPECT_EQ(kit::ReadAll(paths[0]), Bytes("one"));
    EXPECT_EQ(kit::ReadAll(paths[2]), Bytes("three"));
    struct stat st {};
    ASSERT_EQ(::stat(paths[0].c_str(), &st), 0);
    // The mask drops the file type bits. 0644 lets other users read the picture, which a file made
    // with a temporary's usual 0600 would not.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(ExportFilesTest, AnUnwritableFolderOrAFullDiskFailsClearlyAndLeavesNothing) {
    // A file where the folder should be: nothing can be made there, even as root.
    std::ofstream(dir / "taken") << "x";
    const export_files::Written blocked =
        export_files::WriteNewFile((dir / "taken/Pixel Rooms").string(), "a", ".png", Bytes("data"));
    EXPECT_EQ(blocked.failure, Failure::NotWritable);
    EXPECT_FALSE(blocked.detail.empty());

    // Root passes permission bits, so the locked folder would accept the file and the check would
    // mean nothing.
    if (::geteuid() != 0) {
        fs::create_directories(dir / "locked");
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(export_files::WriteNewFile((dir / "locked").string(), "a", ".png", Bytes("data")).failure,
                  Failure::NotWritable);
        fs::permissions(dir / "locked", fs::perms::owner_all);
    }

    const fs::path folder = dir / "full";
    fs::create_directories(folder);
    std::ofstream(folder / "a.png") << "earlier";
    // Fails the way write does on a full disk: -1 with errno set. The writer has to read errno to
    // tell DiskFull from NotWritable.
    export_files::SetWriteFunction([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const export_files::Written full = export_files::WriteNewFile(folder.string(), "a", ".png", Bytes("data"));
    EXPECT_EQ(full.failure, Failure::DiskFull);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"a.png"});  // no temporary, no half file
    EXPECT_EQ(kit::ReadAll((folder / "a.png").string()), Bytes("earlier"));
}

TEST_F(ExportFilesTest, AKilledExportLeavesNothingAfterTheNextStart) {
    const fs::path folder = dir / "Pixel Rooms";
    // Mid-write, as a kill would find the folder: nothing there but earlier files.
    static const fs::path* watched = nullptr;
    static std::vector<std::string> seen;
    watched = &folder;
    seen.clear();
    // Lists the folder at the moment of writing, then does the real write, so the export still
    // succeeds. An empty list means the data had no name in the folder yet.
    export_files::SetWriteFunction([](int fd, const void* data, size_t size) -> ssize_t {
        for (const auto& e : fs::directory_iterator(*watched)) seen.push_back(e.path().filename().string());
        return ::write(fd, data, size);
    });
    ASSERT_TRUE(export_files::WriteNewFile(folder.string(), "a", ".png", Bytes("data")).ok());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(seen.empty()) << seen.front();
    export_files::SetWriteFunction(nullptr);

    // Where there are no unnamed files a temporary is used; a start removes
    // the ones a kill left once they are a minute old, and nothing else.
    export_files::SetUnnamedFiles(false);
    const export_files::Written named = export_files::WriteNewFile(folder.string(), "a", ".png", Bytes("more"));
    // Switched back before the ASSERT, which leaves the test on failure and would carry the
    // setting into later tests.
    export_files::SetUnnamedFiles(true);
    ASSERT_TRUE(named.ok()) << named.detail;
    EXPECT_EQ(kit::ReadAll(named.path), Bytes("more"));
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    // One name that must go and three that differ from it in a single respect: young1 is too
    // recent, toolongname has more than six characters after the dash, and .hidden has another
    // prefix.
    for (const char* name : {".pixelrooms-Ab12Cd", ".pixelrooms-young1", ".pixelrooms-toolongname", ".hidden-Ab12Cd"}) {
        std::ofstream(folder / name) << "half";
        // Done after the file is written and closed, since writing would set the time to now
        // again.
        if (std::string(name) != ".pixelrooms-young1") fs::last_write_time(folder / name, old);
    }
    // "folder" has six letters and the entry is old, so name and age both fit; only being a
    // directory spares it.
    fs::create_directory(folder / ".pixelrooms-folder");
    fs::last_write_time(folder / ".pixelrooms-folder", old);
    EXPECT_EQ(export_files::RemoveStaleTemporaries(folder.string()), 1);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{".hidden-Ab12Cd", ".pixelrooms-folder", ".pixelrooms-toolongname",
                                                       ".pixelrooms-young1", "a (2).png", "a.png"}));
}

TEST_F(ExportFilesTest, ASymlinkedExportFolderReceivesNothing) {
    const fs::path pictures = dir / "Pictures", elsewhere = dir / "elsewhere";
    fs::create_directories(pictures);
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, pictures / "Pixel Rooms");
    // Named and aged like a temporary that a start would remove, so it would be gone if the
    // clean-up followed the link.
    std::ofstream(elsewhere / ".pixelrooms-Ab12Cd") << "not ours to touch";
    fs::last_write_time(elsewhere / ".pixelrooms-Ab12Cd", fs::file_time_type::clock::now() - std::chrono::minutes(5));

    // Both ways of writing must refuse, as they create the file differently.
    for (bool unnamed : {true, false}) {
        export_files::SetUnnamedFiles(unnamed);
        const export_files::Written w =
            export_files::WriteNewFile((pictures / "Pixel Rooms").string(), "a", ".png", Bytes("data"));
        EXPECT_EQ(w.failure, Failure::Link);
    }
    export_files::SetUnnamedFiles(true);
    EXPECT_EQ(export_files::RemoveStaleTemporaries((pictures / "Pixel Rooms").string()), 0);
    EXPECT_EQ(Names(elsewhere), std::vector<std::string>{".pixelrooms-Ab12Cd"});

    // The player is told in words, and a linked pictures folder itself is fine.
    picture_export::Picture picture{"Room_1_2", kit::Picture({"rg", "bb"}), {}, {}};
    const auto refused = picture_export::Export(picture_export::Kind::Png, picture, (pictures / "Pixel Rooms").string());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("Cannot save: this folder is a link"), std::string::npos) << refused.message;
    EXPECT_EQ(Names(elsewhere), std::vector<std::string>{".pixelrooms-Ab12Cd"});
    fs::create_directory_symlink(pictures, dir / "linked");
    // Here the link is a parent and "Other" is a real folder made below it. Only a link as the
    // export folder itself is refused.
    const auto saved = picture_export::Export(picture_export::Kind::Png, picture, (dir / "linked/Other").string());
    EXPECT_TRUE(saved.ok) << saved.message;
}

TEST_F(ExportFilesTest, PicturesFolderComesFromTheSettingOrTheUsersFolders) {
    struct Case {
        std::string userDirs;
        std::string expected;
    } cases[] = {
        {"", "/home/ann/Pictures"},
        {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann/Pictures"},  // "none": the home folder itself
        {"XDG_PICTURES_DIR=\"relative\"\n", "/home/ann/Pictures"},
        {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "/home/ann/Pictures"},
    };
    // The home folder is passed in and the file's text is given directly, so the result does not
    // depend on the user running the test. A relative path or another key falls back to Pictures.
    for (const Case& c : cases) EXPECT_EQ(export_files::PicturesDirFrom("/home/ann", c.userDirs), c.expected) << c.userDirs;

    engine::Settings::Set(export_files::kFolderSetting, dir.string());
    EXPECT_EQ(export_files::ExportFolder(), dir.string() + "/Pixel Rooms");
}

TEST_F(ExportFilesTest, NamesAndMessagesStaySafeAndShort) {
    EXPECT_EQ(picture_export::FileBase("Room_1_3"), "Room_1_3");
    // With the slashes replaced, ".." is just part of one file name and cannot climb out of the
    // folder.
    EXPECT_EQ(picture_export::FileBase("Room_1_../../x y"), "Room_1_.._.._x_y");
    EXPECT_EQ(picture_export::FileBase(".hidden"), "_hidden");
    EXPECT_EQ(picture_export::FileBase(""), "picture");
    const std::string longPath = "/very/long/folder/name/that/goes/on/and/on/Pixel Rooms";
    // The path has 54 characters and must be cut to 36 or fewer; the 14-character one below stays
    // as it is.
    EXPECT_LE(export_files::ShortPath(longPath).size(), 36u);
    EXPECT_EQ(export_files::ShortPath("/a/Pixel Rooms"), "/a/Pixel Rooms");
}

TEST_F(ExportFilesTest, APictureWithoutPaintingOrderWritesNoTimeLapse) {
    picture_export::Picture picture{"Room_1_2", kit::Picture({"rg", "bb"}), {}, {}};
    const auto none = picture_export::Export(picture_export::Kind::TimeLapse, picture, dir.string());
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.message.find("No time-lapse"), std::string::npos) << none.message;
    EXPECT_TRUE(Names(dir).empty());

    // The same picture still exports as PNG, so the missing order blocks the time-lapse alone.
    const auto png = picture_export::Export(picture_export::Kind::Png, picture, dir.string());
    ASSERT_TRUE(png.ok) << png.message;
    EXPECT_EQ(fs::path(png.path).filename(), "Room_1_2.png");
    EXPECT_NE(png.message.find("Room_1_2.png"), std::string::npos) << png.message;
}
