/*
 * Drives PictureLoader against a local picture server and the data folder. Most tests go through a
 * helper that starts the load routine on a throwaway component, runs frames until it settles and
 * keeps the texture it was handed. Success shows as a callback with the right pixels and, after a
 * download, a PNG in the data folder; failure shows as no callback, no file and a log line. Tests
 * that need a short timeout set it in the loader's shared options before starting a load.
 * LoadLocal is called directly where neither routine nor server matters.
 */
#include <sys/stat.h>
// The picture loader: the data folder first, else a download that is cached
// as PNG; bad answers, big or slow ones and bad addresses load nothing.
#include "CatalogueFixture.h"
#include "assets/codec_helpers.h"

using catalogue_test::MakePicture;
using catalogue_test::SaveInDataFolder;

namespace {

// Has no behaviour of its own; it exists because StartRoutine is called on a component.
class Owner : public engine::Component {};

// Bitwise CRC-32 as PNG chunks use it: start from all ones, shift right, invert at the end. The
// term 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
// is mixed in without a branch.
uint32_t Crc32(const char* data, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint8_t>(data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims a side beyond the decoder's limit.
std::string PngClaimingSide(uint32_t side) {
    // Starting from a valid 4 x 4 file keeps every other part of the PNG correct, so the claimed
    // size is what a decoder trips over. Width and height are then overwritten high byte first:
    // 20000 is 0x4E20 and becomes 00 00 4E 20.
    auto png = engine::EncodePng(engine::Image(4, 4, {1, 2, 3, 255}));
    std::string bytes(png.bytes.begin(), png.bytes.end());
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4) ... CRC over type + data.
    for (int k = 0; k < 2; ++k)
        for (int b = 0; b < 4; ++b) bytes[16 + 4 * k + b] = static_cast<char>((side >> (24 - 8 * b)) & 0xff);
    // The checksum covers the 4 type bytes and the 13 header bytes from offset 12, and 12 + 17 =
    // 29 is where it is stored. Left stale, it could get the file refused for a bad checksum
    // before its size counts.
    const uint32_t crc = Crc32(bytes.data() + 12, 17);
    for (int b = 0; b < 4; ++b) bytes[29 + b] = static_cast<char>((crc >> (24 - 8 * b)) & 0xff);
    return bytes;
}

}  // namespace

class PictureLoaderTest : public CatalogueTest {
protected:
    // Runs the loader on a component of the scene; true when the callback ran.
    bool Load(const std::string& url, const std::string& fileName, double seconds = 5) {
        auto* owner = engine::GameObject::Create("LoaderOwner")->AddComponent<Owner>();
        // Cleared first, so a texture from an earlier call in the same test cannot pass for this
        // one's result.
        loaded.reset();
        bool called = false;
        // The callback refers to the local variable called, so the routine must not outlive this
        // function; the owner is destroyed before the return for that reason.
        owner->StartRoutine(PictureLoader::LoadPicture(url, fileName, [this, &called](auto texture) {
            called = true;
            loaded = std::move(texture);
        }));
        // Until the callback, or the routine has nothing left to wait for.
        int frames = 0;
        // The frame counter advances on polls where the callback has not run. The first three
        // ignore the pending count, since the routine may not have sent its request yet; from the
        // fourth on, nothing pending means failure, and the wait ends without using up all the
        // seconds.
        FramesUntil([&] { return called || (++frames > 3 && engine::HttpClient::Default()->Pending() == 0); },
                    seconds);
        // Leaves time for a callback that comes just after the last request finished; called is
        // read after these frames, so it still counts.
        Frames(2);
        engine::DestroyImmediate(owner->gameObject());
        return called;
    }
    bool Cached(const std::string& fileName) {
        return engine::DataFolder::Exists(engine::DataFolder::FilePath(fileName));
    }

    // Holds what the last Load handed over, and stays null when its callback never ran.
    std::shared_ptr<engine::Texture> loaded;
};

TEST_F(PictureLoaderTest, ALocalFileIsUsedWithoutAnyRequest) {
    auto p = MakePicture(10, 1);
    ASSERT_TRUE(SaveInDataFolder("colorImage_here.png", p.color));
    // The server has no such picture, so a loader that asked it first would fail here as well as
    // raise the hit count checked below.
    ASSERT_TRUE(Load(server->Url("/img/anything.png"), "colorImage_here.png"));
    EXPECT_EQ(loaded->Pixels(), p.color);
    EXPECT_EQ(loaded->filter, engine::FilterMode::Point);
    EXPECT_EQ(server->TotalImageHits(), 0);
}

TEST_F(PictureLoaderTest, ADownloadIsHandedOverAndCachedAsPng) {
    auto p = MakePicture(12, 2);
    server->SetImage("fresh.png", p.color);
    // The address and the file name differ on purpose: the cached file takes its name from the
    // second argument, not from the address.
    ASSERT_TRUE(Load(server->Url("/img/fresh.png"), "colorImage_fresh.png"));
    EXPECT_EQ(loaded->Pixels(), p.color);
    // Read back through the image decoder rather than the loader, so the check is on what really
    // lies on disk.
    engine::ImageResult cached = engine::LoadImageFile(engine::DataFolder::FilePath("colorImage_fresh.png"));
    ASSERT_TRUE(cached.ok) << cached.error;
    EXPECT_EQ(cached.image, p.color);

    // A JPEG answer is cached as PNG too.
    testutil::JpegRecipe blue;
    blue.width = blue.height = 8;
    blue.pixel = [](int, int, std::uint8_t* rgb) { rgb[0] = 0x33, rgb[1] = 0x66, rgb[2] = 0xcc; };
    const testutil::Bytes jpeg = testutil::WriteJpeg(blue);
    server->SetImage("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
    ASSERT_TRUE(Load(server->Url("/img/photo.jpg"), "grayImage_photo.png"));
    std::vector<uint8_t> written;
    ASSERT_TRUE(engine::DataFolder::ReadFile(engine::DataFolder::FilePath("grayImage_photo.png"), written));
    // Guards the indexing below. A PNG signature has its letters at offsets 1 to 3, after a
    // non-text byte. Pixels are not compared in this half, as JPEG is lossy.
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(written[1], 'P');
    EXPECT_EQ(written[2], 'N');
    EXPECT_EQ(written[3], 'G');
}

TEST_F(PictureLoaderTest, FailedDownloadsLoadNothingAndCacheNothing) {
    server->SetImage("text.png", std::string("<html>not a picture</html>"));
    server->SetImage("huge.png", PngClaimingSide(20000));
    // Passes the cap by 1024 bytes. The content is no picture either, but the size alone should
    // end the download.
    server->SetImage("big.png", std::string(PictureLoader::kMaxPictureBytes + 1024, 'x'));
    PictureLoader::Options().totalTimeout = std::chrono::milliseconds(400);
    struct Case {
        const char* why;
        std::string url;
    };
    const Case cases[] = {
        {"missing", server->Url("/img/nothing.png")},
        {"not an image", server->Url("/img/text.png")},
        {"beyond the decoder limits", server->Url("/img/huge.png")},
        {"over the size cap", server->Url("/img/big.png")},
        {"no server", "http://127.0.0.1:1/img/x.png"},
        {"not http", "file:///etc/hostname"},
        {"no address", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::LogCapture log;
        // All cases share one file name. Had one of them left a file behind, the next would load
        // it from the data folder, so the check that nothing is cached also protects the following
        // case.
        EXPECT_FALSE(Load(c.url, "colorImage_failed.png", 2));
        EXPECT_FALSE(Cached("colorImage_failed.png"));
        EXPECT_TRUE(log.Contains("Picture colorImage_failed.png download failed")) << log.Text();
    }
}

TEST_F(PictureLoaderTest, ASlowAnswerEndsAtTheTimeOut) {
    server->SetImage("late.png", MakePicture(8, 4).color);
    server->SetImageDelay(std::chrono::milliseconds(3000));
    PictureLoader::Options().totalTimeout = std::chrono::milliseconds(300);
    engine::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Load(server->Url("/img/late.png"), "colorImage_slow.png", 2));
    // The answer takes 3000 ms and the timeout is 300 ms, so finishing within 2500 ms shows that
    // the load gave up instead of waiting for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_TRUE(log.Contains("download failed")) << log.Text();
    EXPECT_FALSE(Cached("colorImage_slow.png"));
}

// Every pixel is a tile: pictures over 256 a side are refused from the
// header, from the server and from the data folder, with one log line.
TEST_F(PictureLoaderTest, PicturesOverTheBoardLimitAreRefusedBeforeDecoding) {
    // The header is the only thing large about this file; its image data is still that of a 4 x 4
    // picture. The size in the log line must therefore have come from the header.
    server->SetImage("huge.png", PngClaimingSide(4096));
    engine::LogCapture log;
    EXPECT_FALSE(Load(server->Url("/img/huge.png"), "colorImage_huge.png", 2));
    EXPECT_TRUE(log.Contains("4096 x 4096 pixels, over the 256 x 256 tiles")) << log.Text();
    EXPECT_FALSE(Cached("colorImage_huge.png"));

    struct Case {
        int side;
        bool loads;
    } cases[] = {{256, true}, {257, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // The height stays at 8, so 257 x 8 shows that a single side over the limit is enough.
        // Each round overwrites the same file.
        ASSERT_TRUE(SaveInDataFolder("colorImage_local.png", engine::Image(c.side, 8, {9, 9, 9, 255})));
        engine::LogCapture local;
        EXPECT_EQ(PictureLoader::LoadLocal("colorImage_local.png") != nullptr, c.loads);
        EXPECT_EQ(local.Contains("over the 256 x 256 tiles"), !c.loads) << local.Text();
    }
}

// A named pipe in a picture's place must not hang the game at open().
TEST_F(PictureLoaderTest, APipeInThePicturesPlaceIsRefusedAtOnce) {
    const std::string fifo = engine::DataFolder::FilePath("colorImage_pipe.png");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here. A regression would therefore stall the test run rather than fail an expectation.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    engine::LogCapture log;
    EXPECT_EQ(PictureLoader::LoadLocal("colorImage_pipe.png"), nullptr);
    EXPECT_TRUE(log.Contains("not a regular file")) << log.Text();
}

TEST_F(PictureLoaderTest, DownloadsRunAFewAtATimeAndTheRestWait) {
    server->SetImage("slow.png", MakePicture(8, 5).color);
    server->SetImageDelay(std::chrono::milliseconds(100));
    auto* owner = engine::GameObject::Create("LoaderOwner")->AddComponent<Owner>();
    int done = 0;
    // Three full batches, so that some downloads have to queue. Each gets its own file name; with
    // a shared one, later loads could be served from the file an earlier one cached.
    const int count = 3 * PictureLoader::kMaxParallelDownloads;
    for (int i = 0; i < count; ++i)
        owner->StartRoutine(PictureLoader::LoadPicture(server->Url("/img/slow.png"),
                                                       "colorImage_q" + std::to_string(i) + ".png",
                                                       [&](auto) { ++done; }));
    int most = 0;
    FramesUntil([&] {
        // The wait condition doubles as the sampler: it records the highest number of active
        // downloads seen over the polls.
        most = std::max(most, PictureLoader::ActiveDownloads());
        return done == count;
    }, 20);
    EXPECT_EQ(done, count);
    // Equality checks both directions: the limit is not exceeded, and the loader does reach it
    // instead of working one by one.
    EXPECT_EQ(most, PictureLoader::kMaxParallelDownloads);
    engine::DestroyImmediate(owner->gameObject());
    // A slot that was not given back would stay counted here and leave less room for later
    // downloads.
    EXPECT_EQ(PictureLoader::ActiveDownloads(), 0);
}
