/*
 * Starts a game: InitJeu checks that the video set-up was done, then builds the scene (loading
 * text, input, sound, Direct3DRM frames, models and sights), loads the level chosen by NomMap,
 * makes the players and the video device, and runs the main loop. Every step reads and writes the
 * shared game state, so the order of BuildScene, BuildLevel, FinishStart and BoucleJeu matters. On
 * "couloirs" each step from the players on is skipped when it fails. Any other Failure is shown in
 * a message box and ends the program, and so does the main loop's return.
 */
#include "core/game_start.h"

#include "core/built_in_levels.h"
#include "core/game_sound.h"
#include "core/game_state.h"
#include "core/game_window.h"
#include "core/main_loop.h"
#include "core/map_level.h"
#include "core/object_ref.h"
#include "core/paths.h"
#include "core/trace.h"
#include "core/video.h"
#include "platform/failure.h"
#include "platform/input/direct_input.h"
#include "platform/input/key_codes.h"
#include "platform/os/executable.h"
#include "platform/os/files.h"
#include "platform/os/program_end.h"
#include "platform/play/direct_play.h"
#include "platform/rm/rm.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/mouse_pointer.h"
#include "player/formal_name.h"
#include "player/player.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

constexpr uint32_t kBlack = 0;

// CheminJeu must already hold the executable's folder; BuildScene sets it just before the first
// call.
std::string InGameFolder(const std::string& gamePath) { return NativePath(CheminJeu + gamePath); }

void OpenInput() {
    auto directInput = input::DirectInputCreate();
    DevClavier = directInput->CreateDevice("GUID_SysKeyboard");
    DevClavier->SetCommonDataFormat(input::DIFORMAT_KEYBOARD);
    DevSouris = directInput->CreateDevice("GUID_Sysmouse");
    DevSouris->SetCommonDataFormat(input::DIFORMAT_MOUSE);
}

void LoadInfoSounds() {
    // SonsJeu[i] takes the sound of InfoSoundFiles[i], so the two lists must stay in the same
    // order.
    for (size_t i = 0; i < InfoSoundFiles.size(); ++i) {
        std::shared_ptr<sound::Buffer3D> none;
        ChargeSon(InGameFolder(InfoSoundFiles[i]), DSound, SonsJeu[i], none, false);
    }
}

void LoadSights() {
    TexSniper = Ref(D3DRM).LoadTexture(InGameFolder("\\weapons\\sniper2.bmp"));
    TexSniper->SetDecalTransparency(true);
    TexSniper->SetDecalTransparentColor(kBlack);
    TexSniper->SetDecalOrigin(256, 256);
    TexViseur = Ref(D3DRM).LoadTexture(InGameFolder("\\weapons\\croix2.bmp"));
    TexViseur->SetDecalTransparency(true);
    TexViseur->SetDecalTransparentColor(kBlack);
    TexViseur->SetDecalSize(0.2f, 0.2f);
    TexViseur->SetDecalOrigin(128, 128);
    // Both sights draw black as transparent, and the plain cross is the sight in use at the start.
    TexViseurCourant = TexViseur;
}

// The scene up to the level; every failure passes to the caller.
void BuildScene(Form1& window) {
    window.Text2.SetVisible(true);
    window.Text2.SetText(window.Text2.Text() + "LOAD IN PROGRESS,PLEASE WAIT");
    // The events are handled right away so the loading text is drawn before the long load that
    // follows.
    ui::DoEvents();
    window.Show(ui::vbModeless);
    ui::DoEvents();
    PartieEnCours = true;
    VueCourante = 0;
    OpenInput();
    InitDirectSound();
    D3DRM = Ref(DX7).Direct3DRMCreate();
    CheminJeu = os::ExecutableFolder();
    D3DRM->SetSearchPath(InGameFolder("\\media"));
    // InitDirectSound can leave DSound empty; the game then runs without its info sounds.
    if (DSound) LoadInfoSounds();
    FrameScene = D3DRM->CreateFrame(nullptr);
    FrameMonde = D3DRM->CreateFrame(FrameScene);
    ChargeModeles();
    // Set again after the models load, so later loads search the media folder even if
    // ChargeModeles changed the path.
    D3DRM->SetSearchPath(InGameFolder("\\media"));
    FrameCamera = D3DRM->CreateFrame(FrameMonde);
    LoadSights();
    FrameCouloir1 = D3DRM->CreateFrame(FrameMonde);
    FrameCouloir2 = D3DRM->CreateFrame(FrameMonde);
    FrameMurs = D3DRM->CreateFrame(FrameMonde);
    FrameSols = D3DRM->CreateFrame(FrameMonde);
    FramePlafonds = D3DRM->CreateFrame(FrameMonde);
    EchelleJoueur = 0.08;
}

void BuildLevel() {
    // Two names have their own loaders; any other name is read as a map, with an ambient light of
    // 0.4 and a ladder frame under the walls.
    if (NomMap == "couloirs") {
        ChargeCouloirs();
    } else if (NomMap == "entrepot") {
        ChargeEntrepot();
    } else {
        Ref(FrameMonde).AddLight(Ref(D3DRM).CreateLightRGB(rm::light_type::Ambient, 0.4f, 0.4f, 0.4f));
        FrameEchelles = Ref(D3DRM).CreateFrame(FrameMurs);
        ChargeCarte();
    }
}

// One statement of the start from the level on: skipped when it fails on
// "couloirs", else its failure passes to the caller.
class StartStep {
public:
    explicit StartStep(bool skipping) : skipping_(skipping) {}
    template <class Statement>
    void operator()(Statement&& statement) const {
        // Skipping runs the statement through skip, so it can fail without stopping the start;
        // otherwise a failure reaches the caller.
        if (skipping_)
            skip(std::forward<Statement>(statement));
        else
            statement();
    }

private:
    bool skipping_;
};

// The local player's fixed keys; the launcher only shows them.
void DonneTouches(player& local) {
    local.K_up = input::KeyUp;
    local.k_down = input::KeyDown;
    local.k_right = input::KeyRight;
    local.k_left = input::KeyLeft;
    local.k_Tir = input::KeyP;
    local.k_V1 = input::KeyDelete;
    local.k_V2 = input::KeyEnd;
    local.k_Arme = input::KeyPageDown;
    local.k_Arme2 = input::KeyBackspace;
    local.k_baisser = input::KeyRightControl;
    local.Souris = true;
}

// One player per session member, named by the session; the local player's
// side and skin are the settings, another's come from its formal name.
void MakePlayer(int32_t i, const StartStep& step) {
    step([] { AjoutePointChargement(); });
    step([i] { Joueurs.Set(size_t(i), std::make_shared<player>()); });
    player& p = Joueurs[size_t(i)];
    step([&] {
        p.MDLid = 0;
        p.IdArme = 0;
        p.indice = i;
        p.id = IdsJoueurs.at(size_t(i));
        p.mousesens = 1;
    });
    step([&] { p.nom = Ref(DPlay).GetPlayerFriendlyName(p.id); });
    // The session's local id picks the one player that takes the launcher's side, skin and mouse
    // settings.
    if (p.id == IdLocalDP) {
        step([&] {
            IndiceLocal = i;
            p.IdModele = IdModeleLocal;
            p.texture = SkinFileName(IdModeleLocal, SkinLocal);
            // A non-zero InverseSouris turns the mouse's vertical axis, giving -1; zero keeps 1.
            p.inverse = InverseSouris != 0 ? -1 : 1;
        });
    } else {
        step([&] {
            const FormalNameParts name = ReadFormalName(Ref(DPlay).GetPlayerFormalName(p.id));
            p.IdModele = name.side;
            p.texture = SkinFileName(name.side, name.skin);
        });
    }
    step([&] { p.Initplayer(); });
}

// The players, the local one drawn (never hit on its own machine) and given
// its fixed keys; from then on the main loop visits every slot.
void MakePlayers(const StartStep& step) {
    step([] {
        if (NbJoueurs > Joueurs.size())
            throw Failure(failure_number::SubscriptOutOfRange, "Too many players: " + std::to_string(NbJoueurs));
    });
    // The min bounds the loop even when the check above is skipped on "couloirs". For example, if
    // NbJoueurs exceeds Joueurs.size(), the check throws, but on "couloirs" that failure is
    // skipped and the loop stops at the last slot.
    for (int32_t i = 0; i < std::min<int32_t>(NbJoueurs, int32_t(Joueurs.size())); ++i) MakePlayer(i, step);
    step([] { Ref(JoueurLocal().joueur).SetTraversalOptions(rm::traversal::Draw); });
    // Set only after the players are made, so the main loop then goes over all 8 slots whatever
    // the session held.
    step([] { NbJoueurs = 8; });
    step([] { DonneTouches(JoueurLocal()); });
}

// From the level to the video device.
void FinishStart(Form1& window) {
    // Only "couloirs" skips failing steps; every other level stops at its first failure.
    const StartStep step(NomMap == "couloirs");
    step([] { FrameJoueurs = Ref(D3DRM).CreateFrame(FrameMurs); });
    MakePlayers(step);
    step([] { os::ChDir(CheminJeu); });
    step([&] { window.Text2.SetVisible(false); });
    step([&] { window.Image1.SetVisible(false); });
    step([&] { window.Image2.SetVisible(false); });
    step([&] { window.Image3.SetVisible(false); });
    step([&] { window.Image4.SetVisible(false); });
    step([&] { window.Image5.SetVisible(false); });
    step([] { ui::DoEvents(); });
    // Mode 1 is full screen; any other value opens the game in a window.
    if (ScreenMode == 1) {
        step([&] { InitPleinEcran(window); });
    } else {
        step([] { ui::DoEvents(); });
        step([&] { InitFenetre(window, window.hWnd()); });
    }
    // Runs after the full-screen or window set-up, which it depends on.
    step([] { FinitDevice(); });
    step([] { ui::SetMousePointer(ui::vbDefault); });
}

// The failures a game start reports. Anything else, such as a test's stand-in
// for the program's end, passes through.
template <class Body>
void ReportingFailures(Body&& body) {
    std::exception_ptr error;
    try {
        body();
    } catch (...) {
        error = std::current_exception();
        if (!IsFailure(error)) throw;
    }
    if (!error) return;
    const Failure failure = AsFailure(error);
    // For example, a description "Too many players: 9" with number 9 is shown as "Too many
    // players: 9: 9".
    const std::string shown = failure.Description() + ": " + std::to_string(failure.Number());
    Trace("game start failed: ", shown);
    ui::MsgBox(shown);
    os::EndProgram("the game start failed");
}

}  // namespace

// Adds one dot to the loading text per call and paints it straight away, so the player can see the
// load moving.
void AjoutePointChargement() {
    Form1& window = GameWindow();
    window.Text2.SetText(window.Text2.Text() + ".");
    ui::DoEvents();
}

void InitJeu() {
    ui::SetMousePointer(ui::vbHourglass);
    ui::DoEvents();
    // Without the set-up, the program ends before any window or device exists.
    if (!SetupDone) os::EndProgram("no video set-up");
    ReportingFailures([] {
        Form1& window = GameWindow();
        BuildScene(window);
        BuildLevel();
        Trace("level loaded ", NomMap);
        FinishStart(window);
        BoucleJeu();
    });
    // Reached only when BoucleJeu returns; a failure has already ended the program in
    // ReportingFailures.
    os::EndProgram("the main loop returned");
}
