// Screen <-> world mapping of cameras and the choice of the main camera.
#include "RenderFixture.h"

using namespace engine;
using rtest::RenderTest;

TEST_F(RenderTest, CameraMapsItsViewportBothWays) {
    // Nothing is rendered in this test, so the screen size has to be set by hand.
    System().SetScreenSize({300, 200});
    Camera* cam = MakeCamera({10, -4, -10}, 3);
    cam->viewport = {0.25f, 0.5f, 0.5f, 0.5f};  // top half, centred horizontally (viewport y is up)

    // x = 0.25 * 300 = 75 and the width is 150. The upper half in viewport terms starts at pixel
    // row 0, because pixel rows count downwards.
    EXPECT_EQ(cam->PixelRect(), (Rect{75, 0, 150, 100}));
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.5f);
    // 100 pixels show twice the half-height, 6 units.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100.0f / 6.0f);

    Vec2 centre = cam->WorldToScreenPoint({10, -4, 0});
    EXPECT_NEAR(centre.x, 150, 1e-3);
    EXPECT_NEAR(centre.y, 50, 1e-3);
    Vec2 top = cam->WorldToScreenPoint({10, -1, 0});  // orthographicSize above the centre
    EXPECT_NEAR(top.x, 150, 1e-3);
    EXPECT_NEAR(top.y, 0, 1e-3);
    Vec2 right = cam->WorldToScreenPoint({10 + 4.5f, -4, 0});  // half width = 3 * 1.5
    EXPECT_NEAR(right.x, 225, 1e-3);

    // Half the width is 3 * 1.5 = 4.5, so the left edge is 10 - 4.5 = 5.5 and the bottom is -4 - 3
    // = -7.
    Rect view = cam->WorldViewRect();
    EXPECT_NEAR(view.x, 5.5f, 1e-4);
    EXPECT_NEAR(view.y, -7, 1e-4);
    EXPECT_NEAR(view.w, 9, 1e-4);
    EXPECT_NEAR(view.h, 6, 1e-4);

    // Round trips, also under rotation and after a size change.
    for (float rotation : {0.0f, 30.0f, -90.0f}) {
        cam->transform().SetLocalRotation(rotation);
        cam->orthographicSize = rotation == 0 ? 3.0f : 7.5f;
        // Some points, such as the screen corners, lie outside the viewport: the mapping must go
        // on past it without clamping.
        for (Vec2 p : {Vec2{0, 0}, Vec2{75, 0}, Vec2{224, 99}, Vec2{300, 200}, Vec2{13.5f, 170.25f}}) {
            Vec3 w = cam->ScreenToWorldPoint(p);
            Vec2 back = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(back.x, p.x, 1e-3) << rotation;
            EXPECT_NEAR(back.y, p.y, 1e-3) << rotation;
            // The result lies on the plane z = 0 although the camera stands at z = -10.
            EXPECT_EQ(w.z, 0);
        }
    }
    // Screen y grows downwards, world y upwards.
    cam->transform().SetLocalRotation(0);
    EXPECT_GT(cam->ScreenToWorldPoint({150, 10}).y, cam->ScreenToWorldPoint({150, 90}).y);
}

TEST_F(RenderTest, ScreenSizeFollowsTheDeviceOfTheLastRender) {
    Camera* cam = MakeCamera({0, 0, 0}, 5);
    // The size used until a device has been rendered to.
    EXPECT_EQ(System().ScreenSize(), (Vec2{720, 1280})) << "before any render";
    Frame();
    EXPECT_EQ(System().ScreenSize(), (Vec2{200, 100}));
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    // The camera takes up the new size only with the next render, hence the Frame() before the
    // check.
    device->Resize(50, 80);
    Frame();
    EXPECT_FLOAT_EQ(cam->Aspect(), 50.0f / 80.0f);
    EXPECT_EQ(device->ReadPixels().Width(), 50);
}

TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera({}, 5);
    Camera* b = MakeCamera({}, 5);
    // The lower depth puts b ahead of a, although a was created first.
    b->depth = -1;
    EXPECT_EQ(Camera::Main(), b) << "first in render order";
    a->gameObject()->tag = "MainCamera";
    // The tag outranks the render order, but only while the camera is enabled, as the next step
    // shows.
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), a);
    // b is still inactive here, so with a destroyed at once no camera is left to choose.
    DestroyImmediate(a->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}
