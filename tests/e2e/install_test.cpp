// `cmake --install` into a temporary prefix: the files land in the standard
// places, the desktop entry and the metainfo pass the desktop's own
// validators, and the installed game, started from another folder, finds its
// assets under the prefix, opens the home screen and keeps its data under
// $XDG_DATA_HOME/pixelrooms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Image.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {


// Names the desktop entry, the metainfo and the icons alike. Being a plain pointer, it must be
// wrapped in std::string wherever a literal is joined directly to it.
const char* kAppId = "org.pixelrooms.PixelRooms";

// Installs once for the whole suite, and the tests then share that tree. Whatever a test writes
// goes under root beside the prefix, so a new test needs file names the others don't use.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("pr_install_" + std::to_string(::getpid()));
        fs::remove_all(root);
        prefix = root / "prefix";
        // The result is stored rather than checked here, so that SetUp can report it for each
        // test.
        install = RunShell("cmake --install " + std::string(PR_BINARY_DIR) + " --prefix " + prefix.string());
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    // A failed assertion here keeps the test body from running, so a broken install shows its own
    // output instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(install.status, 0) << install.output; }

    // Static because the suite-level functions have no test object; inline lets them be defined
    // inside the class.
    static inline fs::path root, prefix;
    static inline GameRun install;
};

}  // namespace

TEST_F(Installed, FilesAreInTheStandardPlaces) {
    EXPECT_TRUE(fs::exists(prefix / "bin/pixelrooms"));
    EXPECT_TRUE(fs::exists(prefix / "share/pixelrooms/assets/ui/button_back.png"));
    EXPECT_TRUE(fs::exists(prefix / "share/pixelrooms/assets/levels/Room_1/color/1.png"));
    EXPECT_TRUE(fs::exists(prefix / "share/pixelrooms/assets/LICENSES.md"));
    EXPECT_TRUE(fs::exists(prefix / ("share/applications/" + std::string(kAppId) + ".desktop")));
    EXPECT_TRUE(fs::exists(prefix / ("share/metainfo/" + std::string(kAppId) + ".metainfo.xml")));
    // For 16 the path ends in hicolor/16x16/apps/org.pixelrooms.PixelRooms.png, and the picture
    // must really measure 16 by 16. An icon that fails to load ends the test, since its pixels
    // couldn't be read.
    for (int s : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(s);
        const fs::path icon = prefix / ("share/icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) +
                                        "/apps/" + kAppId + ".png");
        engine::ImageResult img = engine::LoadImageFile(icon.string());
        ASSERT_TRUE(img.ok) << img.error;
        EXPECT_EQ(img.image.Width(), s);
        EXPECT_EQ(img.image.Height(), s);
        // Transparent corners, an opaque middle.
        EXPECT_EQ(img.image.GetPixel(0, 0).a, 0);
        EXPECT_EQ(img.image.GetPixel(s / 2, s / 2).a, 255);
    }
}

TEST_F(Installed, TheDesktopValidatorsAcceptTheEntryAndTheMetainfo) {
    // Both tools are needed: with either one missing, neither file is validated.
    if (!OnPath("desktop-file-validate") || !OnPath("appstreamcli")) GTEST_SKIP() << "desktop-file-utils or appstream missing";
    GameRun desktop =
        RunShell("desktop-file-validate " + (prefix / ("share/applications/" + std::string(kAppId) + ".desktop")).string());
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");  // no warnings either
    // Without network access the verdict doesn't depend on whether the links in the metainfo can
    // be reached.
    GameRun meta = RunShell("appstreamcli validate --no-net " +
                          (prefix / ("share/metainfo/" + std::string(kAppId) + ".metainfo.xml")).string());
    EXPECT_EQ(meta.status, 0) << meta.output;
}

TEST_F(Installed, TheCataloguesAndTheTranslatedEntryAndMetainfoAreInstalled) {
    for (const char* lang : {"de", "fr", "es", "pt_BR", "it", "ru"})
        EXPECT_TRUE(fs::exists(prefix / "share/locale" / lang / "LC_MESSAGES/pixelrooms.mo")) << lang;
    // Reads the whole file into a string. A file that can't be opened gives an empty string, so
    // the searches below fail rather than the read.
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string desktop = read(prefix / ("share/applications/" + std::string(kAppId) + ".desktop"));
    EXPECT_NE(desktop.find("Comment[de]=Pixelbilder nach Zahlen malen"), std::string::npos) << desktop;
    // Checks that a Russian name exists, whatever its wording, so rewording the translation
    // doesn't break the test.
    EXPECT_NE(desktop.find("GenericName[ru]="), std::string::npos) << desktop;
    const std::string meta = read(prefix / ("share/metainfo/" + std::string(kAppId) + ".metainfo.xml"));
    EXPECT_NE(meta.find("<summary xml:lang=\"fr\">"), std::string::npos) << meta;
    // The installed game finds its catalogues beside it.
    std::ofstream(root / "it.script") << "frames 2\nquit\n";
    // PIXELROOMS_LANGUAGE is taken out of the environment so that a value set on the tester's
    // machine can't reach the game and compete with LANGUAGE=it.
    GameRun run = RunShell("env -u PIXELROOMS_LANGUAGE LANGUAGE=it " + (prefix / "bin/pixelrooms").string() +
                           " --headless --script " + (root / "it.script").string() + " --data-dir " +
                           (root / "it_data").string());
    EXPECT_NE(run.output.find("texts in it"), std::string::npos) << run.output;
}

TEST_F(Installed, TheInstalledGameRunsFromAnotherFolderAndKeepsDataUnderXdgDataHome) {
    // Starts empty and serves as the working directory. The script and the screenshot are kept
    // outside it so that the emptiness check below stays meaningful.
    const fs::path elsewhere = root / "elsewhere";
    const fs::path xdg = root / "xdg";
    fs::create_directories(elsewhere);
    const std::string shot = (root / "installed.png").string();
    std::ofstream(root / "run.script") << "wait 1\nscreenshot " << shot << "\nquit\n";
    // No --data-dir is given, which leaves XDG_DATA_HOME to decide where the data goes. The paths
    // are absolute because the command changes folder before the game starts.
    GameRun run = RunShell("cd " + elsewhere.string() + " && XDG_DATA_HOME=" + xdg.string() +
                         " SDL_AUDIODRIVER=dummy " + (prefix / "bin/pixelrooms").string() +
                         " --headless --script " + (root / "run.script").string());
    ASSERT_EQ(run.status, 0) << run.output;
    // A run can log an error and still exit with 0, so the log is searched as well.
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(xdg / "pixelrooms/prefs.sqlite"));
    // Anything the game wrote relative to its working directory would show up here.
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // The same home screen as the game in the build tree shows.
    const std::string reference = (root / "reference.png").string();
    // Waits as long as the installed run did, so both pictures are taken at the same point after
    // the start.
    std::ofstream(root / "ref.script") << "wait 1\nscreenshot " << reference << "\nquit\n";
    // A new data folder matches the installed run's empty start; stored progress in one of them
    // could change the home screen.
    GameRun ref = RunGameBinary("--headless --data-dir " + (root / "refdata").string() + " --script " +
                                (root / "ref.script").string());
    ASSERT_EQ(ref.status, 0) << ref.output;
    engine::ImageResult a = engine::LoadImageFile(shot), b = engine::LoadImageFile(reference);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_TRUE(a.image == b.image) << "the installed game's home screen differs from the build tree's";
}
