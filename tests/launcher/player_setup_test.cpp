// The launcher's player page on the test display, in a copied game folder:
// the skin list and the skin copied for the preview, the preview's scene and
// its tick, the still pictures when it cannot be made, and what the screen
// shows of it.

#include "launcher/launcher_window.h"

#include "core/game_state.h"
#include "launcher/splash.h"
#include "platform/os/executable.h"
#include "platform/registry/registry.h"
#include "platform/rm/display.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/units.h"
#include "support/expect_near.h"
#include "support/file_bytes.h"
#include "support/message_boxes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These are the cmbtyp rows for the two sides.
constexpr int kTerrorist = 0;
constexpr int kGign = 1;

// A small bitmap of one colour.
void WriteSkin(const fs::path& file, QColor colour) {
    // A 64 by 64 RGB32 picture saved as BMP. The ASSERT ends only this helper.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));
}

// Runs the event loop, so the preview's timer ticks, for `milliseconds`.
void Wait(int milliseconds) {
    // Busy-waits on the elapsed clock while calling DoEvents, so timers fire during the wait.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) ui::DoEvents();
}

class PlayerSetup : public testing::Test {
protected:
    // Copies only the .x and .bmp files of the game's models folder, plus the weapons folder, into
    // a temporary game folder. Tests can then delete, rename or overwrite models without touching
    // the source.
    PlayerSetup() {
        const fs::path game = QUELLMAR_GAME_DIR;
        fs::create_directories(Models());
        for (const auto& entry : fs::directory_iterator(game / "models"))
            if (entry.path().extension() == ".x" || entry.path().extension() == ".bmp")
                fs::copy_file(entry.path(), Models() / entry.path().filename());
        fs::copy(game / "weapons", Game() / "weapons");
        os::SetExecutableFolder(Game().string());
        registry::SetHiveFolder(folder_.filePath("hive").toStdString());
    }
    ~PlayerSetup() override {
        window.Unload();
        SplashWindow().Unload();
        registry::SetHiveFolder({});
        os::SetExecutableFolder({});
    }

    fs::path Game() const { return fs::path(folder_.path().toStdString()) / "game"; }
    fs::path Models() const { return Game() / "models"; }

    void Start() {
        // Drains the boxes raised before the window opens.
        boxes.Take();
        window.Show();
    }

    // The skins of both sides gone, and these in their place.
    void ReplaceSkins(const std::vector<std::string>& names) {
        // Removes every file in models whose name starts with TS, GS, ts or gs, in exactly these
        // cases, before writing the new skins.
        for (const auto& entry : fs::directory_iterator(Models())) {
            const std::string name = entry.path().filename().string();
            const std::string prefix = name.substr(0, 2);
            if (prefix == "TS" || prefix == "GS" || prefix == "ts" || prefix == "gs") fs::remove(entry.path());
        }
        int shade = 0;
        // The shades give red values 10, 20, 30 and so on, so each written skin has different
        // bytes and a byte comparison tells the files apart.
        for (const std::string& name : names) WriteSkin(Models() / name, QColor(10 * ++shade, 200, 30));
    }

    std::vector<std::string> Rows(ui::ComboBox& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.ListCount(); ++i) rows.push_back(list.List(i));
        return rows;
    }

    // Counts the rm::Display children of Picture1's window; the tests treat this as the number of
    // preview devices.
    int Devices() { return int(window.Picture1.hWnd()->findChildren<rm::Display*>().size()); }

    void OpenPlayerPage() {
        window.btn_Click(1);
        window.btn_Click(9);
    }

    // What Picture1's display shows.
    QImage GrabPreview() {
        // With no display, an empty QImage is returned.
        auto* display = window.Picture1.hWnd()->findChild<rm::Display*>();
        return display ? display->Grab() : QImage();
    }

    QTemporaryDir folder_;
    form2& window = LauncherWindow();
    MessageBoxes boxes;
};

// The share of the picture's pixels in which `channel` (0 red, 1 green,
// 2 blue) is clearly the strongest.
double ShareOf(const QImage& picture, int channel) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const int values[] = {c.red(), c.green(), c.blue()};
            // A pixel counts when the channel exceeds 40 and each other channel is at most half of
            // it. For example, (230, 20, 20) counts for red because 20 * 2 = 40 ≤ 230, but it does
            // not count for green.
            bool strongest = values[channel] > 40;
            for (int other = 0; other < 3; ++other)
                if (other != channel && values[other] * 2 > values[channel]) strongest = false;
            count += strongest;
        }
    return double(count) / (picture.width() * picture.height());
}

void ExpectColour(const rm::ColorRGB& actual, const rm::ColorRGB& expected) {
    ExpectNear(rm::Vector{actual.r, actual.g, actual.b}, rm::Vector{expected.r, expected.g, expected.b});
}

bool Blank(const QImage& picture) {
    // True when every pixel equals the top-left one.
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first) return false;
    return true;
}

TEST_F(PlayerSetup, TheSkinListHoldsTheSidesCodesAndEachChoiceBecomesThePreviewTexture) {
    struct Row {
        std::string code;
        std::string file;
    };
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<Row> rows;  // of the terrorist side, in order
    };
    // Codes come from the letters between the side prefix and the first dot, sorted. The second
    // case lists only TSA1 and TSb2: "ts09" and "TS05.BMP" are left out, and "b2" shows as "B2".
    const Case cases[] = {
        {"three skins",
         {"TS01.bmp", "TS02.bmp", "TS03.bmp", "GS01.bmp"},
         {{"01", "TS01.bmp"}, {"02", "TS02.bmp"}, {"03", "TS03.bmp"}}},
        {"mixed order and case",
         {"TSb2.bmp", "TSA1.bmp", "ts09.bmp", "TS05.BMP", "GS07.bmp"},
         {{"A1", "TSA1.bmp"}, {"B2", "TSb2.bmp"}}},
        {"dots and no code", {"TS04.old.bmp", "TS.bmp"}, {{"", "TS.bmp"}, {"04", "TS04.old.bmp"}}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceSkins(c.files);
        // Switching to GIGN and back makes the list reload from the files just written.
        window.cmbtyp.SetListIndex(kGign);
        window.cmbtyp.SetListIndex(kTerrorist);
        std::vector<std::string> codes;
        for (const Row& row : c.rows) codes.push_back(row.code);
        EXPECT_EQ(Rows(window.Combo3), codes);
        EXPECT_EQ(window.Combo3.ListIndex(), 0);
        // Row 0 is selected, and its file is copied byte for byte to terror2_0.bmp.
        EXPECT_TRUE(FileBytes(Models() / "terror2_0.bmp") == FileBytes(Models() / c.rows.front().file));
        // The loop walks the rows from last to first, so each selection changes the row from the
        // previous one and its copy must replace the last.
        for (int row = int(c.rows.size()) - 1; row >= 0; --row) {
            window.Combo3.SetListIndex(row);
            EXPECT_TRUE(FileBytes(Models() / "terror2_0.bmp") == FileBytes(Models() / c.rows[size_t(row)].file)) << row;
        }
    }
}

TEST_F(PlayerSetup, ASideWithoutSkinsLeavesTheListEmptyAndTheTextureAsItWas) {
    Start();
    ReplaceSkins({"TS01.bmp", "TS02.bmp"});
    window.cmbtyp.SetListIndex(kGign);
    // The GIGN texture is captured before a terrorist skin is chosen. Returning to a GIGN side
    // with no skins must leave it unchanged and keep the timer running.
    const std::string texture = FileBytes(Models() / "gign2_0.bmp");
    window.cmbtyp.SetListIndex(kTerrorist);
    window.Combo3.SetListIndex(1);
    window.cmbtyp.SetListIndex(kGign);
    EXPECT_EQ(window.Combo3.ListCount(), 0);
    EXPECT_TRUE(FileBytes(Models() / "gign2_0.bmp") == texture);
    EXPECT_TRUE(window.Timer1.Enabled());
}

TEST_F(PlayerSetup, ThePreviewStandsInPicture1WithTheChosenQualitiesAndPlacements) {
    Start();
    // The flat render gives quality 136 and mip-linear texturing gives texture quality 3, as
    // checked below.
    window.Combo2.SetText("D3DRMRENDER_FLAT");
    window.Combo1.SetText("D3DRMTEXTURE_MIPLINEAR");
    const ModelPreview& p = window.Preview();
    ASSERT_TRUE(p.device);
    EXPECT_EQ(p.device->GetWidth(), ui::ToPixels(window.Picture1.Width(), ui::vbTwips));
    EXPECT_EQ(p.device->GetHeight(), ui::ToPixels(window.Picture1.Height(), ui::vbTwips));
    EXPECT_EQ(p.device->GetQuality(), 136);
    EXPECT_EQ(p.device->GetTextureQuality(), 3);
    EXPECT_EQ(p.viewport->GetFront(), 1);
    EXPECT_EQ(p.viewport->GetBack(), 100);
    EXPECT_TRUE(window.Timer1.Enabled());
    EXPECT_EQ(window.Timer1.Interval(), 10);

    const rm::Matrix4 model = p.model->GetTransform(p.scene);
    const rm::Vector position = p.model->GetPosition(p.scene);
    ExpectNear(position, rm::Vector{0, -5, 0});
    // The length of the transform's first row is the model's scale, 0.6.
    EXPECT_NEAR(std::hypot(model.m[0][0], model.m[0][1], model.m[0][2]), 0.6, 1e-4);
    ExpectNear(p.camera->GetPosition(p.scene), rm::Vector{0, 15, -35});
    ExpectNear(p.light->GetPosition(p.scene), rm::Vector{0, 1, -120});
    rm::Vector direction, up;
    p.camera->GetOrientation(p.scene, direction, up);
    // It looked at the model before the model went down to its place.
    const rm::Vector toModel{0, -15, 35};
    // The length of (0, -15, 35) is sqrt(1450), about 38.08, so the expected direction is about
    // (0, -0.394, 0.919).
    const float length = std::hypot(toModel.x, toModel.y, toModel.z);
    ExpectNear(direction, rm::Vector{0, toModel.y / length, toModel.z / length});

    // The meshes are the visuals of the model's first child's first child.
    const rm::Frame& meshes = *p.model->GetChild(0)->GetChild(0);
    ASSERT_GT(meshes.GetVisualCount(), 0);
    for (int32_t i = 0; i < meshes.GetVisualCount(); ++i) {
        const auto& mesh = dynamic_cast<const rm::MeshBuilder&>(*meshes.GetVisual(i));
        EXPECT_EQ(mesh.GetColor(), rm::CreateColorRGB(1, 1, 1));
        const rm::MaterialPtr& material = mesh.GetFace(0)->GetMaterial();
        ASSERT_TRUE(material);
        EXPECT_EQ(material->GetPower(), 100);
        ExpectColour(material->GetAmbient(), {1, 1, 1});
        ExpectColour(material->GetEmissive(), {0, 0, 0});
        ExpectColour(material->GetSpecular(), {0.5f, 0.5f, 0.5f});
    }
}

TEST_F(PlayerSetup, TenTicksTurnTheModelByOneRadian) {
    Start();
    // With the timer off, only the ten manual Timer1_Timer calls turn the model.
    window.Timer1.SetEnabled(false);
    const ModelPreview& p = window.Preview();
    rm::Vector before, after, up;
    p.model->GetOrientation(p.scene, before, up);
    for (int tick = 0; tick < 10; ++tick) window.Timer1_Timer();
    p.model->GetOrientation(p.scene, after, up);
    // Ten ticks give an angle of about one radian between the directions. Because y stays the
    // same, the turn is about the vertical axis.
    EXPECT_NEAR(std::acos(before.x * after.x + before.y * after.y + before.z * after.z), 1.0, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-4);
}

TEST_F(PlayerSetup, AMissingMeshShowsTheSidesStillPictureWithTheTimerOff) {
    struct Case {
        int side;
        const char* mesh;
        bool image4;
        bool image5;
    };
    const Case cases[] = {
        {kGign, "gign.x", false, true},
        {kTerrorist, "terror.x", true, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        // The side's mesh is moved away, then switching to the other side and back rebuilds the
        // preview without it. The mesh is restored at the end so the next case has it.
        fs::rename(Models() / c.mesh, Models() / "kept.x");
        window.cmbtyp.SetListIndex(1 - c.side);
        window.cmbtyp.SetListIndex(c.side);
        bool ok = true;
        window.affiche_MODELE(ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(window.Timer1.Enabled());
        // Image4 shows for the terrorist side and Image5 for GIGN, and the failed build leaves no
        // display.
        EXPECT_EQ(window.Image4.Visible(), c.image4);
        EXPECT_EQ(window.Image5.Visible(), c.image5);
        EXPECT_EQ(Devices(), 0);
        fs::rename(Models() / "kept.x", Models() / c.mesh);
    }
}

TEST_F(PlayerSetup, RebuildingTwentyTimesLeavesOneDeviceAndUnloadLeavesNone) {
    Start();
    for (int i = 0; i < 20; ++i) {
        bool ok = false;
        window.affiche_MODELE(ok);
        ASSERT_TRUE(ok);
    }
    // Twenty successful rebuilds must leave a single display, and Unload must clear the device.
    EXPECT_EQ(Devices(), 1);
    window.Unload();
    EXPECT_FALSE(window.Preview().device);
}

TEST_F(PlayerSetup, BadSkinsAndATextureThatCannotBeReplacedKeepThePreviewStanding) {
    Start();
    ReplaceSkins({"TS01.bmp"});
    // TS02 holds text, not a picture. Choosing it still copies its bytes to terror2_0.bmp, and the
    // timer keeps running.
    std::ofstream(Models() / "TS02.bmp") << "not a picture";
    window.cmbtyp.SetListIndex(kGign);
    window.cmbtyp.SetListIndex(kTerrorist);
    window.Combo3.SetListIndex(1);
    EXPECT_TRUE(window.Timer1.Enabled());
    EXPECT_EQ(FileBytes(Models() / "terror2_0.bmp"), "not a picture");

    // A texture that cannot be replaced leaves the preview standing.
    fs::remove(Models() / "terror2_0.bmp");
    // A directory in place of the texture makes the copy impossible. The directory stays, and the
    // preview keeps ticking.
    fs::create_directory(Models() / "terror2_0.bmp");
    window.Combo3.SetListIndex(0);
    EXPECT_TRUE(window.Timer1.Enabled());
    EXPECT_TRUE(fs::is_directory(Models() / "terror2_0.bmp"));
}

TEST_F(PlayerSetup, TheScreenShowsTheModelTurningInTheChosenSkin) {
#if defined(__SANITIZE_ADDRESS__)
    // The software graphics driver leaves a few small blocks at exit, now
    // and then, through code the leak checker's stacks cannot follow.
    GTEST_SKIP() << "draws with the software graphics driver";
#endif
    ReplaceSkins({"TS01.bmp", "TS02.bmp"});
    // The skins are rewritten as strong green and red before Start, so the window's first list
    // reads these colours.
    WriteSkin(Models() / "TS01.bmp", QColor(20, 220, 20));
    WriteSkin(Models() / "TS02.bmp", QColor(230, 20, 20));
    Start();
    window.cmbtyp.SetListIndex(kTerrorist);
    OpenPlayerPage();
    Wait(200);
    const QImage green = GrabPreview();
    Wait(100);
    const QImage later = GrabPreview();
    EXPECT_FALSE(Blank(green));
    // Frames 100 ms apart must differ because the model is turning. Green must cover more than 2%
    // of the picture and red less than 0.5%.
    EXPECT_NE(green, later);
    EXPECT_GT(ShareOf(green, 1), 0.02);
    EXPECT_LT(ShareOf(green, 0), 0.005);

    window.Combo3.SetListIndex(1);
    Wait(200);
    const QImage red = GrabPreview();
    // After choosing row 1, red must now cover more than 2% and green less than 0.5%.
    EXPECT_GT(ShareOf(red, 0), 0.02);
    EXPECT_LT(ShareOf(red, 1), 0.005);
}

}  // namespace
