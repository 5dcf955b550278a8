/*
 * Tests opening web addresses, spawning programs, pause and quit events, and the gallery picker.
 * The fixture installs a recording spawner before each test, so a test sets the canned result,
 * calls the API and inspects the recorded argument lists; one test puts the real spawner back and
 * runs printf. Picker answers reach their callback in Platform::Update, so the picker steps act,
 * update, and then check what arrived. The spawner, the picker state and PATH are shared by the
 * whole process, which is why the fixture resets them around each test.
 */
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Argv = std::vector<std::string>;

// Records what would be started; optionally hands back a pipe holding `output`.
struct FakeSpawner {
    std::vector<Argv> calls;
    bool ok = true;
    std::string output;
    bool giveOutput = false;

    // The returned function keeps a pointer to this object, so the fake must outlive its use as
    // the spawner. Fields changed after installation still affect later calls.
    Spawner Get() {
        return [this](const Argv& argv, bool capture) {
            calls.push_back(argv);
            SpawnResult r;
            r.ok = ok;
            if (!ok) r.error = "no such program";
            // A pipe needs success, a caller that captures and giveOutput; otherwise stdoutFd
            // keeps its default.
            if (ok && capture && giveOutput) {
                int fds[2];
                EXPECT_EQ(pipe(fds), 0);
                // Nobody reads yet, so the text must fit in the pipe's buffer or this write would
                // block.
                EXPECT_EQ(write(fds[1], output.data(), output.size()), static_cast<ssize_t>(output.size()));
                // With the write end closed, the reader sees end of file after the text, or at
                // once when output is empty.
                close(fds[1]);
                // The read end stays open and passes to whoever receives the result.
                r.stdoutFd = fds[0];
            }
            return r;
        };
    }
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        GalleryPicker::Reset();
        Platform::SetSpawner(fake.Get());
        const char* path = std::getenv("PATH");
        // Copied into a string, because a later setenv may invalidate the pointer getenv returned.
        savedPath = path ? path : "";
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        bin = fs::temp_directory_path() / ("pr_platform_bin_" + std::to_string(getpid()));
        fs::create_directories(bin);
    }
    void TearDown() override {
        // The installed function points into this fixture, so it is taken out before the fixture
        // is destroyed.
        Platform::SetSpawner(nullptr);
        GalleryPicker::Reset();
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(bin);
    }
    // A file named like a dialog tool, found on PATH (never run: the spawner is fake).
    void OnlyOnPath(const char* tool) {
        std::string p = (bin / tool).string();
        // The temporary stream closes at the end of the statement, so the file exists when chmod
        // runs.
        std::ofstream(p) << "#!/bin/sh\n";
        chmod(p.c_str(), 0755);
        // PATH is replaced, not extended, so a dialog tool installed on the machine cannot be
        // found instead.
        setenv("PATH", bin.string().c_str(), 1);
    }

    FakeSpawner fake;
    std::string savedPath;
    fs::path bin;
};

struct PauseProbe : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

TEST_F(PlatformTest, OpenUrlRefusesAllButHttpAndPassesTheAddressAsOneArgument) {
    const char* refused[] = {
        "file:///etc/passwd", "javascript:x", "ftp://example.com/", "", "http://", "http:/x",
        "https://a\nb",       "xdg-open",     "-h",
    };
    for (const char* url : refused) {
        LogCapture log;
        EXPECT_FALSE(Platform::OpenURL(url)) << url;
        EXPECT_TRUE(log.Contains("OpenURL refused")) << url;
    }
    // Refusal comes before the spawner is reached, not after a failed start.
    EXPECT_TRUE(fake.calls.empty());

    // Spaces, quotes and shell characters are accepted because the address travels as one
    // argument; the scheme matches in capitals too.
    const char* opened[] = {"http://a b", "HTTPS://example.com/p?q=1&r=$(touch /tmp/x);echo", "http://x/'\"`"};
    for (const char* url : opened) EXPECT_TRUE(Platform::OpenURL(url)) << url;
    ASSERT_EQ(fake.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fake.calls[i], (Argv{"xdg-open", opened[i]}));

    fake.ok = false;  // no browser opener installed
    LogCapture log;
    EXPECT_FALSE(Platform::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("no such program"));
}

TEST_F(PlatformTest, RealSpawnRunsNoShell) {
    Platform::SetSpawner(nullptr);
    // A shell would split this at the semicolon and expand $HOME; printf given it as one argument
    // echoes it unchanged.
    SpawnResult r = Platform::Spawn({"printf", "%s", "a b;echo $HOME|c"}, true);
    ASSERT_TRUE(r.ok) << r.error;
    std::string out;
    char buf[256];
    // One read may return only part of the output, so pieces are joined until read gives 0 at end
    // of file.
    for (ssize_t n; (n = read(r.stdoutFd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(r.stdoutFd);
    int status = 0;
    // The caller owns both the descriptor and the child, so it closes one and reaps the other.
    waitpid(r.pid, &status, 0);
    EXPECT_EQ(out, "a b;echo $HOME|c");
    EXPECT_FALSE(Platform::Spawn({"pr-no-such-program-here"}).ok);
    EXPECT_FALSE(Platform::FindProgram("sh").empty());
    // A name containing a path is not looked up, even though plain "sh" is found.
    EXPECT_TRUE(Platform::FindProgram("../sh").empty());
}

TEST_F(PlatformTest, FocusAndMinimiseRaiseOnePauseAndOneResume) {
    World world;
    world.MakeCurrent();
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    std::vector<bool> events;
    int id = Platform::PauseChanged().Add([&](bool p) { events.push_back(p); });

    // Six events make four changes: losing focus and then minimising is one pause, restoring and
    // regaining focus one resume, and the last two events another pair.
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED})
        EXPECT_TRUE(Platform::HandleSdlEvent(WindowEvent(what), world));
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(probe->seen, events);
    EXPECT_FALSE(Platform::Paused());
    // The listener refers to the local events vector, so it must go before the test returns.
    Platform::PauseChanged().Remove(id);

    EXPECT_FALSE(Platform::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Platform::HandleSdlEvent(quit);
    EXPECT_TRUE(Platform::QuitRequested());
    EXPECT_FALSE(Platform::IsMobile());
    EXPECT_EQ(Platform::PixelDensity(), 1.0f);  // no window
}

TEST_F(PlatformTest, GalleryPickerAnswersFromScriptDropOrDialog) {
    std::vector<std::string> got;
    auto cb = [&](const std::string& p) { got.push_back(p); };

    // Answered before the game asks: the next pick gets it, at the next poll.
    GalleryPicker::Answer("photos/cat.jpg");
    EXPECT_EQ(GalleryPicker::Pick("Select a PNG image", "image/png", cb), PickerPermission::Granted);
    // Pick never calls back from inside itself, even when the answer is already there.
    EXPECT_TRUE(got.empty());
    Platform::Update();
    EXPECT_EQ(got, (std::vector<std::string>{"photos/cat.jpg"}));

    // Dropped on the window while asked; a drop with nothing asked is ignored.
    got.clear();
    GalleryPicker::Dropped("/tmp/ignored.png");
    GalleryPicker::Pick("Select a PNG image", "image/png", cb);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The receiver of a drop event frees the name with SDL_free, so it has to come from SDL's
    // allocator.
    drop.drop.file = SDL_strdup("/home/me/dog.png");
    Platform::HandleSdlEvent(drop);
    Platform::Update();
    // A second poll shows that an answer is delivered once.
    Platform::Update();
    EXPECT_EQ(got, (std::vector<std::string>{"/home/me/dog.png"}));
    EXPECT_FALSE(GalleryPicker::Pending());

    // With nothing asked, a handler may take the drop, at the next poll.
    std::vector<std::string> unasked;
    GalleryPicker::SetUnaskedDropHandler([&](const std::string& p) {
        unasked.push_back(p);
        return true;
    });
    GalleryPicker::Dropped("/home/me/bird.jpg");
    EXPECT_TRUE(unasked.empty());
    Platform::Update();
    EXPECT_EQ(unasked, (std::vector<std::string>{"/home/me/bird.jpg"}));
    // The handler took the drop: got still holds only the dog picture, and no pick was started.
    EXPECT_TRUE(got.size() == 1 && !GalleryPicker::Pending());
    GalleryPicker::SetUnaskedDropHandler(nullptr);

    // A native dialog: zenity with the title and the filter as arguments.
    got.clear();
    GalleryPicker::SetDialogsEnabled(true);
    OnlyOnPath("zenity");
    fake.giveOutput = true;
    // The trailing newline is the tool's line ending and is stripped; the space inside the name
    // stays.
    fake.output = "/home/me/my pic.png\n";
    GalleryPicker::Pick("Select a PNG image", "image/png", cb);
    // The count covers the whole test, so the picks made before dialogs were enabled started no
    // program.
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0], (Argv{(bin / "zenity").string(), "--file-selection", "--title=Select a PNG image",
                                   "--file-filter=Images (image/png) | *.png *.PNG"}));
    Platform::Update();
    EXPECT_EQ(got, (std::vector<std::string>{"/home/me/my pic.png"}));

    // kdialog when it is the one installed; printing nothing means cancelled.
    got.clear();
    fs::remove(bin / "zenity");
    OnlyOnPath("kdialog");
    // giveOutput is still true, so the picker gets a pipe that ends without a byte, and the
    // callback receives an empty path.
    fake.output = "";
    GalleryPicker::Pick("Pick", "image/jpeg", cb);
    ASSERT_EQ(fake.calls.size(), 2u);
    ASSERT_EQ(fake.calls[1].size(), 6u);
    EXPECT_EQ(fake.calls[1][1], "--title");
    EXPECT_EQ(fake.calls[1][2], "Pick");
    // kdialog wants the patterns before the label, the reverse of the zenity filter above.
    EXPECT_EQ(fake.calls[1][5], "*.jpg *.jpeg *.JPG *.JPEG|Images (image/jpeg)");
    Platform::Update();
    EXPECT_EQ(got, (std::vector<std::string>{""}));

    // A second pick cancels the first; with no tool and no answer it waits.
    got.clear();
    fs::remove(bin / "kdialog");
    GalleryPicker::Pick("one", "image/png", [&](const std::string& p) { got.push_back("one:" + p); });
    // The first callback is still answered, with an empty path, so its caller is not left waiting.
    GalleryPicker::Pick("two", "image/png", [&](const std::string& p) { got.push_back("two:" + p); });
    Platform::Update();
    EXPECT_EQ(got, (std::vector<std::string>{"one:"}));
    EXPECT_TRUE(GalleryPicker::Pending());
    GalleryPicker::Answer("x.png");
    Platform::Update();
    EXPECT_EQ(got, (std::vector<std::string>{"one:", "two:x.png"}));
}

// Types separated by spaces add up, each in lower and upper case; a type that is not a known
// image, or no type, falls back to "*".
TEST(PickerPatternsTest, MimeFiltersBecomeFilePatterns) {
    struct Case {
        const char* mime;
        const char* want;
    } cases[] = {
        {"image/png", "*.png *.PNG"},
        {"image/png image/jpeg", "*.png *.PNG *.jpg *.jpeg *.JPG *.JPEG"},
        {"image/*", "*.png *.PNG *.jpg *.jpeg *.JPG *.JPEG *.bmp *.gif *.webp"},
        {"text/plain", "*"},
        {"", "*"},
    };
    for (auto& c : cases) EXPECT_EQ(GalleryPicker::PatternsForMime(c.mime), c.want) << c.mime;
}
