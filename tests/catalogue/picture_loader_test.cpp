// The picture loader: the data folder first, else a download that is cached
// as PNG; bad answers, big or slow ones and bad addresses load nothing.
#include "CatalogueFixture.h"

using catalogue_test::MakePicture;
using catalogue_test::SaveInDataFolder;

namespace {

class Owner : public engine::Component {};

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
    auto png = engine::EncodePng(engine::Image(4, 4, {1, 2, 3, 255}));
    std::string bytes(png.bytes.begin(), png.bytes.end());
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4) ... CRC over type + data.
    for (int k = 0; k < 2; ++k)
        for (int b = 0; b < 4; ++b) bytes[16 + 4 * k + b] = static_cast<char>((side >> (24 - 8 * b)) & 0xff);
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
        loaded.reset();
        bool called = false;
        owner->StartRoutine(PictureLoader::LoadPicture(url, fileName, [this, &called](auto texture) {
            called = true;
            loaded = std::move(texture);
        }));
        // Until the callback, or the routine has nothing left to wait for.
        int frames = 0;
        FramesUntil([&] { return called || (++frames > 3 && engine::HttpClient::Default()->Pending() == 0); },
                    seconds);
        Frames(2);
        engine::DestroyImmediate(owner->gameObject());
        return called;
    }
    bool Cached(const std::string& fileName) {
        return engine::DataFolder::Exists(engine::DataFolder::FilePath(fileName));
    }

    std::shared_ptr<engine::Texture> loaded;
};

TEST_F(PictureLoaderTest, ALocalFileIsUsedWithoutAnyRequest) {
    auto p = MakePicture(10, 1);
    ASSERT_TRUE(SaveInDataFolder("colorImage_here.png", p.color));
    ASSERT_TRUE(Load(server->Url("/img/anything.png"), "colorImage_here.png"));
    EXPECT_EQ(loaded->Pixels(), p.color);
    EXPECT_EQ(loaded->filter, engine::FilterMode::Point);
    EXPECT_EQ(server->TotalImageHits(), 0);
}

TEST_F(PictureLoaderTest, ADownloadIsHandedOverAndCachedAsPng) {
    auto p = MakePicture(12, 2);
    server->SetImage("fresh.png", p.color);
    ASSERT_TRUE(Load(server->Url("/img/fresh.png"), "colorImage_fresh.png"));
    EXPECT_EQ(loaded->Pixels(), p.color);
    engine::ImageResult cached = engine::LoadImageFile(engine::DataFolder::FilePath("colorImage_fresh.png"));
    ASSERT_TRUE(cached.ok) << cached.error;
    EXPECT_EQ(cached.image, p.color);

    // A JPEG answer is cached as PNG too.
    const std::string jpegPath = dataDir + "/photo.jpg";
    ASSERT_EQ(std::system(("convert -size 8x8 xc:'#3366cc' " + jpegPath).c_str()), 0);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(engine::DataFolder::ReadFile(jpegPath, jpeg));
    server->SetImage("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
    ASSERT_TRUE(Load(server->Url("/img/photo.jpg"), "grayImage_photo.png"));
    std::vector<uint8_t> written;
    ASSERT_TRUE(engine::DataFolder::ReadFile(engine::DataFolder::FilePath("grayImage_photo.png"), written));
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(written[1], 'P');
    EXPECT_EQ(written[2], 'N');
    EXPECT_EQ(written[3], 'G');
}

TEST_F(PictureLoaderTest, FailedDownloadsLoadNothingAndCacheNothing) {
    server->SetImage("text.png", std::string("<html>not a picture</html>"));
    server->SetImage("huge.png", PngClaimingSide(20000));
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_TRUE(log.Contains("download failed")) << log.Text();
    EXPECT_FALSE(Cached("colorImage_slow.png"));
}
