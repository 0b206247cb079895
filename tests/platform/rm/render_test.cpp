// Drawing through real OpenGL contexts; the pictures are read back.

#include "platform/rm/device.h"
#include "platform/rm/direct3drm.h"
#include "platform/rm/directdraw.h"
#include "platform/rm/directx7.h"
#include "platform/rm/viewport.h"

#include "platform/failure.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <dlfcn.h>

using namespace rm;

namespace {

// Side in pixels of the window, device and viewport in the Rendering tests, so (32, 32) is the
// picture's centre; the full-screen tests use it as the display width, with a height of 48.
constexpr int kSize = 64;

// The GL library unloads its driver when the display closes, before the leak
// check runs; kept loaded, the driver's own leaks stay attributable to it (and
// suppressed as such).
[[maybe_unused]] const bool kDriverKept =
    dlopen("swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr ||
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;

// Members initialise in declaration order: d3drm needs dx7, and camera is made a child of scene,
// so neither may be moved above what it uses; device and viewport stay empty until SetUp.
class Rendering : public testing::Test {
protected:
    DirectX7 dx7;
    std::shared_ptr<Direct3DRM> d3drm = dx7.Direct3DRMCreate();
    FramePtr scene = d3drm->CreateFrame(nullptr);
    FramePtr camera = d3drm->CreateFrame(scene);
    QWidget window;
    std::shared_ptr<Device> device;
    std::shared_ptr<Viewport> viewport;

    void SetUp() override {
        window.resize(kSize, kSize);
        window.show();
        // The clipper is bound to the shown window before the device is made from it, and the
        // viewport can only follow the device; both take the same kSize so picture and view
        // coincide.
        const auto clipper = dx7.DirectDraw4Create("")->CreateClipper(0);
        clipper->SetHWnd(&window);
        device = d3drm->CreateDeviceFromClipper(clipper, "IID_IDirect3DHALDevice", kSize, kSize);
        viewport = d3drm->CreateViewport(device, camera, 0, 0, kSize, kSize);
    }
    void Draw() {
        // Clearing both the target and the Z buffer makes each call start from an empty picture,
        // so a test's successive Draw calls show only the scene as it stands.
        viewport->Clear(clear::Target | clear::ZBuffer);
        viewport->Render(scene);
    }
    // Reads the device's rendered picture, not the window, so it needs no event processing or
    // presentation.
    QColor At(int x, int y) { return device->Picture().pixelColor(x, y); }
    // A quad facing the camera at distance 5, `half` wide each way.
    MeshBuilderPtr AddQuad(const FramePtr& frame, float half) {
        // The i-th texture coordinate goes with the i-th vertex added: u is 0 on the x = -half
        // side and 1 on the x = +half side, so a 2x1 texture puts its left texel on the left half;
        // in the first test, x = 20 shows red and x = 44 the keyed blue.
        auto builder = d3drm->CreateMeshBuilder();
        const auto face = builder->CreateFace();
        face->AddVertex(-half, -half, 5);
        face->AddVertex(-half, half, 5);
        face->AddVertex(half, half, 5);
        face->AddVertex(half, -half, 5);
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (int i = 0; i < 4; ++i) builder->SetTextureCoordinates(i, uv[i][0], uv[i][1]);
        frame->AddVisual(builder);
        return builder;
    }
    // Each channel must lie within 7 of its target: (250, 3, 0) is near (255, 0, 0), while a red
    // of 247 differs by 8 and is not.
    static bool Near(const QColor& c, int r, int g, int b) {
        return std::abs(c.red() - r) < 8 && std::abs(c.green() - g) < 8 && std::abs(c.blue() - b) < 8;
    }
};

TEST_F(Rendering, LitTexturedColourKeyedQuad) {
    const auto quad = AddQuad(scene, 2);
    quad->GenerateNormals(1, 1);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    const auto texture = Texture::FromImage(picture);
    // The key colour is pure blue, the colour of the texture's right texel.
    texture->SetDecalTransparentColor(dx7.CreateColorRGB(0, 0, 1));
    texture->SetDecalTransparency(true);
    quad->SetTexture(texture);
    device->SetTextureQuality(0);

    Draw();  // no light at all: the quad is black
    EXPECT_TRUE(Near(At(20, 32), 0, 0, 0)) << At(20, 32).name().toStdString();

    const FramePtr sun = d3drm->CreateFrame(scene);  // shines along its z axis, onto the quad
    sun->AddLight(d3drm->CreateLightRGB(light_type::Directional, 1, 1, 1));
    Draw();
    EXPECT_TRUE(Near(At(20, 32), 255, 0, 0)) << At(20, 32).name().toStdString();
    EXPECT_TRUE(Near(At(44, 32), 0, 0, 0)) << "keyed texels are not drawn";
    EXPECT_TRUE(Near(At(2, 2), 0, 0, 0)) << "outside the quad";

    sun->SetTraversalOptions(traversal::Pick);  // a frame not drawn lights nothing
    Draw();
    EXPECT_TRUE(Near(At(20, 32), 0, 0, 0));
}

TEST_F(Rendering, PointAndSpotLightsShineFromTheirFrames) {
    AddQuad(scene, 2)->GenerateNormals(1, 1);
    const FramePtr lamp = d3drm->CreateFrame(scene);
    lamp->AddLight(d3drm->CreateLightRGB(light_type::Point, 0, 1, 0));
    Draw();  // lit at the corners (Gouraud), each seen at an angle
    EXPECT_GT(At(32, 32).green(), 200);
    EXPECT_EQ(At(32, 32).red(), 0);

    scene->DeleteChild(lamp);
    const FramePtr spot = d3drm->CreateFrame(scene);
    // At z = -20 the spot lies behind the camera's side of the quad at z = 5, facing along +z
    // towards it.
    spot->SetPosition(nullptr, 0, 0, -20);
    spot->AddLight(d3drm->CreateLightRGB(light_type::Spot, 1, 0, 0));
    Draw();
    EXPECT_TRUE(Near(At(32, 32), 255, 0, 0)) << "inside the cone";
    // Turning the spot's z axis to -z in scene space points its cone away from the quad.
    spot->SetOrientation(scene, {0, 0, -1}, {0, 1, 0});
    Draw();
    EXPECT_TRUE(Near(At(32, 32), 0, 0, 0)) << "turned away";
}

TEST_F(Rendering, DecalFacesTheCameraFromItsOrigin) {
    const FramePtr spot = d3drm->CreateFrame(scene);
    spot->SetPosition(nullptr, 0, 0, 5);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const auto decal = Texture::FromImage(picture);
    decal->SetDecalSize(2, 2);
    // The 2x2 decal hangs at distance 5 from the camera with its top-left on the frame, which
    // projects to the centre, so it covers (40, 40) and leaves (24, 24) black.
    decal->SetDecalOrigin(0, 0);  // the top-left texel sits on the frame
    spot->AddVisual(decal);
    camera->AddRotation(combine::Replace, {0, 0, 1}, 0.0f);
    Draw();
    EXPECT_TRUE(Near(At(40, 40), 255, 255, 255)) << "right of and below the origin";
    EXPECT_TRUE(Near(At(24, 24), 0, 0, 0)) << "left of and above it";
}

TEST_F(Rendering, ConfiguredViewportLeavesTheRestUntouched) {
    AddQuad(scene, 10);
    scene->AddLight(d3drm->CreateLightRGB(light_type::Ambient, 1, 1, 1));
    Draw();
    ASSERT_TRUE(Near(At(1, 1), 255, 255, 255));
    // The viewport now spans pixels 16 to 47 each way: (30, 30) lies inside it, while (1, 1) and
    // (50, 50) lie outside and keep the white drawn before.
    viewport->Configure(16, 16, 32, 32);
    EXPECT_EQ(viewport->GetX(), 16);
    EXPECT_EQ(viewport->GetWidth(), 32);
    viewport->Clear(clear::Target | clear::ZBuffer | clear::DirtyRects);
    EXPECT_TRUE(Near(At(30, 30), 0, 0, 0));
    EXPECT_TRUE(Near(At(1, 1), 255, 255, 255));
    EXPECT_TRUE(Near(At(50, 50), 255, 255, 255));
    // A left edge of 40 with width 32 reaches 72, past the device's 64 pixels, so the call throws.
    EXPECT_THROW(viewport->Configure(40, 0, 32, 32), Failure);

    // Raising the front plane narrows the view: the edge of a small quad
    // moves out of the picture.
    viewport->Configure(0, 0, kSize, kSize);
    // The wide quad must go first: it is the only visual, and with it left in place the new small
    // quad's edge test would see white everywhere.
    scene->DeleteVisual(scene->GetVisual(0));
    AddQuad(scene, 1);
    Draw();
    EXPECT_TRUE(Near(At(4, 32), 0, 0, 0));
    viewport->SetFront(4);
    Draw();
    EXPECT_TRUE(Near(At(4, 32), 255, 255, 255));
}

TEST_F(Rendering, AQuadAHundredThousandFramesDownIsDrawn) {
    // The quad hangs below a chain of 100000 frames, so rendering must traverse that whole depth
    // to reach it.
    const auto [top, bottom] = rm_test::Chain(*d3drm, 100000, 0);
    AddQuad(bottom, 1);
    scene->AddChild(top);
    scene->AddLight(d3drm->CreateLightRGB(light_type::Ambient, 1, 1, 1));
    Draw();
    EXPECT_TRUE(Near(At(32, 32), 255, 255, 255));
}

TEST_F(Rendering, WireframeQualityDrawsOnlyEdges) {
    AddQuad(scene, 1.5f);
    scene->AddLight(d3drm->CreateLightRGB(light_type::Ambient, 1, 1, 1));
    device->SetQuality(64);
    Draw();
    // With only edges drawn, the quad's centre keeps the cleared black even under full ambient
    // light.
    EXPECT_TRUE(Near(At(32, 32), 0, 0, 0));
}

TEST_F(Rendering, UpdateShowsThePictureAndTextLiesOverIt) {
    AddQuad(scene, 10);
    scene->AddLight(d3drm->CreateLightRGB(light_type::Ambient, 0, 0, 1));
    Draw();
    // Update presents the rendered blue picture to the display widget; the text drawn after it
    // lies over that picture.
    device->Update();
    device->SetTextColor(dx7.CreateColorRGB(1, 1, 1));
    device->SetTextFont("Arial Black", 10);
    device->TextOut(2, 2, "HUD");
    auto* display = window.findChild<rm::Display*>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->geometry(), window.rect());
    // Counts near-white pixels in columns 0 to 39 between rows top and bottom, where the HUD text
    // is written.
    const auto whiteIn = [](const QImage& shown, int top, int bottom) {
        int white = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 40; ++x) white += Near(shown.pixelColor(x, y), 255, 255, 255);
        return white;
    };
    const QImage shown = display->Grab();
    EXPECT_TRUE(Near(shown.pixelColor(60, 60), 0, 0, 255));
    // More than five white pixels near the top show that text drawn at (2, 2) is shown.
    EXPECT_GT(whiteIn(shown, 0, 20), 5);

    // The next frame's text alone: the last frame's is gone.
    device->Update();
    device->TextOut(2, 40, "HUD");
    const QImage moved = display->Grab();
    EXPECT_EQ(whiteIn(moved, 0, 20), 0);
    EXPECT_GT(whiteIn(moved, 38, 60), 5);

    device->Update();
    // An Update with no TextOut after it shows no text anywhere in the 64 rows.
    EXPECT_EQ(whiteIn(display->Grab(), 0, kSize), 0);
}

TEST(FullScreen, BlitLeavesTheStripBelowTheRectangle) {
    DirectX7 dx7;
    const auto d3drm = dx7.Direct3DRMCreate();
    const FramePtr scene = d3drm->CreateFrame(nullptr), camera = d3drm->CreateFrame(scene);
    const auto draw = dx7.DirectDrawCreate("");
    draw->SetCooperativeLevel(nullptr, 19);
    draw->SetDisplayMode(kSize, 48, 32, 0, 0);
    const auto primary = draw->CreateSurface(33, 25112, 1);
    const auto back = primary->GetAttachedSurface(24588);
    back->SetClipper(draw->CreateClipper(0));
    const auto device = d3drm->CreateDeviceFromSurface("IID_IDirect3DHALDevice", draw, back, 0);
    device->SetBufferCount(2);
    EXPECT_EQ(device->GetWidth(), kSize);
    EXPECT_EQ(device->GetHeight(), 48);
    const auto viewport = d3drm->CreateViewport(device, camera, 0, 0, kSize, 48);
    const auto face = d3drm->CreateMeshBuilder();
    const auto f = face->CreateFace();
    f->AddVertex(-50, -50, 5);
    f->AddVertex(-50, 50, 5);
    f->AddVertex(50, 50, 5);
    f->AddVertex(50, -50, 5);
    scene->AddVisual(face);
    const auto light = d3drm->CreateLightRGB(light_type::Ambient, 1, 1, 1);
    scene->AddLight(light);

    viewport->Clear(7);
    viewport->Render(scene);
    // The whole 64x48 back picture is copied to the primary, so row 45 becomes white.
    primary->Blt({0, 0, kSize, 48}, back, {0, 0, kSize, 48}, 16777216);
    EXPECT_EQ(primary->Picture().pixelColor(5, 45), QColor(Qt::white));

    light->SetColorRGB(1, 0, 0);
    viewport->Clear(7);
    viewport->Render(scene);
    // Only rows 0 to 37 are copied this time, so row 30 turns red while row 45 keeps the white
    // from the earlier blit.
    primary->Blt({0, 0, kSize, 38}, back, {0, 0, kSize, 38}, 16777216);  // a chat box below row 38
    EXPECT_EQ(primary->Picture().pixelColor(5, 30), QColor(Qt::red));
    EXPECT_EQ(primary->Picture().pixelColor(5, 45), QColor(Qt::white));
    // The window shows the same, scaled to the full screen.
    const QImage shown = primary->GetDisplay()->Grab();
    const auto onScreen = [&](int x, int y) {
        // Maps a surface pixel to the centre of its block in the scaled grab: with a 1280x960
        // grab, (5, 45) reads x = 11 * 1280 / 128 = 110 and y = 91 * 960 / 96 = 910.
        return shown.pixelColor((2 * x + 1) * shown.width() / (2 * kSize), (2 * y + 1) * shown.height() / (2 * 48));
    };
    EXPECT_EQ(onScreen(5, 30), QColor(Qt::red));
    EXPECT_EQ(onScreen(5, 45), QColor(Qt::white));

    device->TextOut(1, 1, "over the picture");  // goes to the primary surface's window

    primary->BltColorFill({0, 0, kSize, 48}, 0);
    // A fill of 0 turns every pixel black, including the rows the earlier partial blit left white.
    EXPECT_EQ(primary->Picture().pixelColor(5, 45), QColor(Qt::black));
    EXPECT_THROW(back->Blt({0, 0, 1, 1}, primary, {0, 0, 1, 1}), Failure);
    EXPECT_THROW(back->GetAttachedSurface(0), Failure);
    EXPECT_TRUE(primary->GetDisplay()->isWindow());
}

TEST(FullScreen, ShownInTheCooperativeWindowBeneathItsChildren) {
    DirectX7 dx7;
    QWidget window;
    auto* chat = new QWidget(&window);
    const auto draw = dx7.DirectDrawCreate("");
    draw->SetCooperativeLevel(&window, 19);
    draw->SetDisplayMode(kSize, 48, 32, 0, 0);
    const auto primary = draw->CreateSurface(33, 25112, 1);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(primary->GetDisplay()->parentWidget(), &window);
    // Qt stacks later siblings above earlier ones, so the chat box staying last means the display
    // was placed beneath it.
    EXPECT_EQ(window.children().last(), chat);  // the chat box lies above the picture
}

TEST(Enumerations, CountFromOne) {
    DirectX7 dx7;
    const DirectDrawEnum drivers = dx7.GetDDEnum();
    // Indices start at 1: GetGuid(1) is the only driver and index 0 throws.
    ASSERT_EQ(drivers.GetCount(), 1);
    EXPECT_EQ(drivers.GetGuid(1), "");
    EXPECT_THROW(drivers.GetDescription(0), Failure);
    const auto draw = dx7.DirectDraw4Create(drivers.GetGuid(1));
    const DisplayMode desktop = draw->GetDisplayMode();
    const DisplayModesEnum modes = draw->GetDisplayModesEnum(0);
    ASSERT_GE(modes.GetCount(), 2);
    // The mode at index GetCount() is the last one, which matches the desktop's size; one past it
    // throws.
    const DisplayMode last = modes.GetModeDesc(modes.GetCount());
    EXPECT_EQ(last.width, desktop.width);
    EXPECT_EQ(last.height, desktop.height);
    EXPECT_THROW(modes.GetModeDesc(modes.GetCount() + 1), Failure);
    const Direct3DEnumDevices devices = draw->GetDirect3D().GetDevicesEnum();
    EXPECT_EQ(devices.GetGuid(1), "IID_IDirect3DHALDevice");
}

}  // namespace
