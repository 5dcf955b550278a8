// Text sizes through the font: preferred width and height, wrapping at the
// rect width, rich-text tags taking no room, content size fitting.
#include "UiFixture.h"

using namespace uitest;

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = Font::Load(kFontPath);
        ASSERT_TRUE(font) << kFontPath;
    }
    Text* Label(const std::string& s, Vec2 size = {300, 100}) {
        auto* rt = Rect_("Label", root, size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->font = font;
        t->fontSize = 32;
        t->text = s;
        return t;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, PreferredSizeFollowsTextWrappingAndTags) {
    Text* t = Label("Hello");
    float one = t->PreferredWidth();
    float line = t->PreferredHeight();
    EXPECT_GT(one, 40);
    EXPECT_NEAR(line, font->LineHeight(32), 2);
    t->text = "Hello Hello";
    EXPECT_GT(t->PreferredWidth(), 2 * one);
    EXPECT_LT(t->PreferredWidth(), 2.5f * one);

    // Wider than the 300-unit rect: wraps into several lines, unless wrap is off.
    t->text = "one two three four five six seven eight nine ten";
    float unwrapped = t->PreferredWidth();
    EXPECT_GT(unwrapped, 600);
    EXPECT_GE(t->PreferredHeight(), 2.5f * line);
    t->wrap = false;
    EXPECT_NEAR(t->PreferredHeight(), line, 1);
    EXPECT_EQ(t->PreferredWidth(), unwrapped);

    // Tags take no room; with rich text off they are shown as they are.
    t->text = "<color=#FF0000>Hello</color>";
    EXPECT_NEAR(t->PreferredWidth(), one, 0.5f);
    t->richText = false;
    EXPECT_GT(t->PreferredWidth(), 3 * one);
}

TEST_F(TextTest, SizesStayInCanvasUnitsOnEveryScreen) {
    Text* t = Label("Colour by number");
    float at720 = t->PreferredWidth();
    for (Vec2 screen : {Vec2{540, 960}, Vec2{1280, 720}, Vec2{1080, 1920}}) {
        SetScreen(screen.x, screen.y);
        EXPECT_NEAR(t->PreferredWidth(), at720, at720 * 0.05f) << screen.x << "x" << screen.y;
    }
}

TEST_F(TextTest, ContentSizeFitterSizesALabelToItsText) {
    Text* t = Label("Ad is not available at the moment", {200, 50});
    auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui->UpdateLayout();
    Vec2 size = t->rectTransform()->Size();
    EXPECT_NEAR(size.x, t->PreferredWidth(), 0.01f);
    EXPECT_NEAR(size.y, font->LineHeight(32), 2);  // as wide as the text: one line
}

}  // namespace
