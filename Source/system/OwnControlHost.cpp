#include "system/OwnControlHost.h"

#include <array>

#include "Engine/app/BrelFrameRoutine.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "game/ActorQueries.h"
#include "game/GameCamera.h"
#include "game/MatchSound.h"
#include "gui/ScaledCursor.h"
#include "gui/community/ChatPanel.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/community/ShortMessages.h"
#include "gui/hud/ControlLessons.h"
#include "gui/hud/InMatchPanels.h"
#include "gui/hud/MatchPresentation.h"
#include "mode/GameModeBase.h"
#include "mode/MatchKeys.h"
#include "present/GameModePresentation.h"
#include "mode/ModeRegistry.h"
#include "system/GameSystem.h"
#include "system/MouseCursor.h"
#include "data/AppResources.h"

namespace {

constexpr int kOptionPanel = 16;
// The call for the ball in the caller's speech bubble, and why no pass answers it.
constexpr int kTextCallBall = 4290;
constexpr int kTextCallNoMate = 4291;
constexpr int kTextCallLooseAtMate = 4463;

CChatPanel* MatchChat() { return g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr; }

}  // namespace

namespace {

// After the engine filled its input buffers, before the frame's network
// poll runs the own control.
class COwnInputSampler : public BREL_CFrameRoutine {
 public:
  void OnFrame() override {
    const int kind = g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0;
    CGameModeBase* mode = GameModeByKind(kind);
    if (mode == nullptr || !mode->MatchActive()) return;
    mode->SampleInput();
    // F2 as the window gave it, to set against the step that reads it
    // (match_window_job): a press lost before the program is not one the
    // steps lost.
    if (g_pGameSystem && g_pGameSystem->m_keyboardTrigger[kScanF2] == 2) BREL_Print("match keys: F2 seen by the window\n");
  }
};

}  // namespace

void InstallOwnInputSampler() {
  // Never destroyed: the engine's routine list may go first at exit.
  static COwnInputSampler* sampler = new COwnInputSampler();
  if (!sampler->IsRegistered()) sampler->Register();
}

COwnControlHost& ProgramOwnControlHost() {
  static COwnControlHost host;
  return host;
}

void COwnControlHost::ReadFrame(SOwnControlFrame& f) {
  f.controlType = g_pGameDataManager ? g_pGameDataManager->GetOption(0) : 0;
  const CChatPanel* chat = MatchChat();
  f.chatActive = chat && chat->IsVisible() && chat->IsInputActive();
  const CInMatchPanels* panels = g_pMatchPresentation ? g_pMatchPresentation->Panels() : nullptr;
  // The in-match message box is as modal as the options: while it asks
  // (a quest's give-up, a notice to confirm) the own player takes no
  // runs, shots or keys from the person, whose clicks and keys are the
  // box's.
  f.optionShown = f.optionActive =
      panels && (panels->IsShown(kOptionPanel) || panels->IsShown(CInMatchPanels::kMessage));
  BREL_Point p;
  if (GetScaledCursorPos(&p)) {
    f.cursorX = p.x;
    f.cursorY = p.y;
  }
  const SGuiServices& gui = GuiServices();
  const CMatchHud* hud = g_pMatchPresentation ? g_pMatchPresentation->Hud() : nullptr;
  // While a screen owns the input (the tutorial book, the pointer over a
  // bar's widgets) its clicks are the screen's, as the minimap plate's are.
  const bool worldInput = !g_pMatchPresentation || g_pMatchPresentation->WorldInput();
  f.cursorOverHud = !worldInput || (hud && gui.GetScreenWidth && gui.GetScreenHeight &&
                                    hud->CornerPlateHolds(f.cursorX, f.cursorY, gui.GetScreenWidth(), gui.GetScreenHeight()));
}

namespace {

// The camera ray through a screen point given as fractions; false for a
// horizontal ray or one that meets the pitch plane behind the camera, else
// `t` is the ray's length to that plane.
bool CameraRay(const BrelCamera* camera, float fx, float fy, BrelVec3& origin, BrelVec3& dir, float& t) {
  if (camera == nullptr) return false;
  // The camera's matrix as its parents place it now: the one of the last
  // scene update may be older than the frame's camera move.
  const BrelMat4 w = camera->ComputeWorldMatrix();
  const float ty = BrelMath::Tan(camera->GetFov() * 0.5f * BrelMath::M_DEG2RAD);
  const BrelVec3 local((fx * 2.0f - 1.0f) * ty * camera->GetAspect(), ((1.0f - fy) * 2.0f - 1.0f) * ty, 1.0f);
  origin = w.GetTranslation();
  dir = w.TransformVector(local).Normalized();
  if (dir.y > -1e-6f && dir.y < 1e-6f) return false;
  t = -origin.y / dir.y;
  return t > 0.0f;
}

// The nearest surface of the map's collision (its current collide layer)
// the segment meets that `accept` takes (any without it), held in `hits`.
const BrelTriColData* NearestHit(BrelPhyMap& ground, const BrelPhySegment& segment, BrelTriColResBuf& hits,
                                 bool (*accept)(const BrelTriColData&) = nullptr) {
  const int n = ground.Collide(segment, hits);
  const BrelTriColData* best = nullptr;
  for (int i = 0; i < n; ++i) {
    const BrelTriColData* h = hits.GetData(i);
    if (h && (accept == nullptr || accept(*h)) && (best == nullptr || h->t < best->t)) best = h;
  }
  return best;
}

}  // namespace

bool PickPitchPoint(const BrelCamera* camera, float fx, float fy, BrelVec3& out) {
  return PickGroundPoint(camera, fx, fy, nullptr, out);
}

bool PickGroundPoint(const BrelCamera* camera, float fx, float fy, BrelPhyMap* ground, BrelVec3& out) {
  BrelVec3 origin, dir;
  float t = 0.0f;
  if (!CameraRay(camera, fx, fy, origin, dir, t)) return false;
  if (ground != nullptr) {
    // From the camera to 100 units beyond the pitch plane: the nearest
    // surface of the map's collision on the way.
    BrelTriColResBuf hits(16);
    const BrelTriColData* best = NearestHit(*ground, BrelPhySegment(origin, origin + dir * (t + 100.0f)), hits);
    if (best == nullptr) return false;
    out = best->point;
    return true;
  }
  out = origin + dir * t;
  out.y = 0.0f;
  return true;
}

bool PickAimPoint(const BrelCamera* camera, float fx, float fy, BrelPhyMap* ground, BrelVec3& out) {
  BrelVec3 origin, dir;
  float t = 0.0f;
  if (ground != nullptr && CameraRay(camera, fx, fy, origin, dir, t)) {
    const int32_t layers = ground->GetCollideLayer();
    ground->SetCollideLayer(COwnControlHost::kGoalMouthLayer);
    BrelTriColResBuf hits(16);
    const BrelTriColData* best = NearestHit(*ground, BrelPhySegment(origin, origin + dir * (t + 100.0f)), hits,
                                            [](const BrelTriColData& h) { return h.name.StartsWith("hit"); });
    ground->SetCollideLayer(layers);
    if (best != nullptr) {
      out = BrelVec3(best->point.x, 0.0f, best->point.z);
      return true;
    }
  }
  return PickGroundPoint(camera, fx, fy, ground, out);
}

bool PickRunPoint(const BrelCamera* camera, float fx, float fy, BrelPhyMap* ground, BrelVec3& out) {
  if (PickGroundPoint(camera, fx, fy, ground, out)) return true;
  BrelVec3 origin, dir;
  float t = 0.0f;
  if (camera == nullptr) return false;
  CameraRay(camera, fx, fy, origin, dir, t);
  // The pointer's way over the ground, from the ground the picture's
  // middle shows (where the view looks, on the pitch; the camera's own
  // place when it looks at no ground) to the wall that closes the pitch
  // that way, a stride short of it; over the bare plane a run's reach.
  BrelVec3 way(dir.x, 0.0f, dir.z);
  if (!(way.Length() > 1e-4f)) return false;
  way = way.Normalized();
  BrelVec3 from;
  if (!PickGroundPoint(camera, 0.5f, 0.5f, ground, from)) from = BrelVec3(origin.x, 0.0f, origin.z);
  from.y = 0.0f;
  constexpr float kReach = 30.0f, kShort = 0.5f, kKnee = 0.5f;
  out = from + way * kReach;
  if (ground != nullptr) {
    const BrelVec3 up(0.0f, kKnee, 0.0f);
    BrelTriColResBuf hits(16);
    const BrelTriColData* best = NearestHit(*ground, BrelPhySegment(from + up, from + up + way * 200.0f), hits);
    if (best == nullptr) return false;  // no wall that way: no pitch to run over
    out = BrelVec3(best->point.x, 0.0f, best->point.z) - way * kShort;
  }
  return true;
}

namespace {

// The cursor in GUI pixels over the GUI's screen: the same fraction of the
// window as the window pixel under the pointer, whatever the window's size
// (the picture fills the window).
bool CursorFraction(float& fx, float& fy) {
  BREL_Point p;
  if (!GetScaledCursorPos(&p)) return false;
  const SGuiServices& gui = GuiServices();
  const int w = gui.GetScreenWidth ? gui.GetScreenWidth() : 800;
  const int h = gui.GetScreenHeight ? gui.GetScreenHeight() : 600;
  if (w <= 0 || h <= 0) return false;
  fx = static_cast<float>(p.x) / static_cast<float>(w);
  fy = static_cast<float>(p.y) / static_cast<float>(h);
  return true;
}

}  // namespace

bool COwnControlHost::PickGroundAtCursor(int32_t /*x*/, int32_t /*y*/, BrelVec3& out) {
  float fx = 0.0f, fy = 0.0f;
  return CursorFraction(fx, fy) && PickRunPoint(m_pCamera ? m_pCamera : BrelCamera::GetCurrent(), fx, fy, m_pGround, out);
}

bool COwnControlHost::PickAimAtCursor(int32_t /*x*/, int32_t /*y*/, BrelVec3& out) {
  float fx = 0.0f, fy = 0.0f;
  if (!CursorFraction(fx, fy)) return false;
  const BrelCamera* camera = m_pCamera ? m_pCamera : BrelCamera::GetCurrent();
  return PickAimPoint(camera, fx, fy, m_pGround, out) || PickRunPoint(camera, fx, fy, m_pGround, out);
}

int32_t COwnControlHost::ViewKind() {
  const auto* camera = dynamic_cast<const CGameCamera*>(m_pCamera ? m_pCamera : BrelCamera::GetCurrent());
  return camera ? camera->GetKind() : -1;
}

bool COwnControlHost::ViewFollows(int32_t ownId) {
  const auto* camera = dynamic_cast<const CGameCamera*>(m_pCamera ? m_pCamera : BrelCamera::GetCurrent());
  if (camera == nullptr) return false;
  const int32_t kind = camera->GetKind();
  const IMatchActor* target = camera->GetTarget();
  return (kind == kCamTeamSide || kind == kCamTracking || kind == kCamFollow) && target != nullptr &&
         target->Id() == ownId;
}

bool COwnControlHost::JoystickAxes(int32_t& x, int32_t& y) { return BREL_GetJoystickAxisPos(&x, &y); }

void COwnControlHost::MoveTargetMarker(const BrelVec3& at) {
  if (m_pMarkers) m_pMarkers->PlaceTargetMarker(at);
}

void COwnControlHost::ShowTargetMarker(bool, const BrelVec3& at) { MoveTargetMarker(at); }

void COwnControlHost::PlaySound(const char* name, const BrelVec3& at) { PlayGroupSound("action", name, at); }

void COwnControlHost::TellArrowsNeedKeyboard() {
  // A hint on the notice bar's plate, one pass (a few seconds), not a bare
  // line of the chat over the pitch that stays until it scrolls off. It
  // enters whole, readable at once, rather than creeping in from the edge.
  // Every arrow press tells it again once the last one has crossed; a
  // press while it leaves has it stand whole again.
  const BrelString text(GetResStringA(3990));
  if (g_pMouseCursor == nullptr) return;
  // The start's hint says the same: while it shows, the press is answered
  // by it.
  const BrelString start(GetResStringA(3991));
  if (g_pMouseCursor->CarriesNotice(start)) {
    g_pMouseCursor->HoldHint(start);
    BREL_Print("own control: an arrow key under mouse control; told: %s\n", start.c_str());
    return;
  }
  if (g_pMouseCursor->CarriesNotice(text)) {
    g_pMouseCursor->HoldHint(text);
    return;
  }
  g_pMouseCursor->PushHint(text);
  BREL_Print("own control: an arrow key under mouse control; told: %s\n", text.c_str());
}

void COwnControlHost::TellBallCalled(int32_t ownId, bool mateHolds, int32_t mateAtLooseBall) {
  const char16_t* callText = GetResString(kTextCallBall);
  const std::u16string call(callText ? callText : u"");
  // Two seconds in his speech bubble, over his name rather than on it.
  const bool shown =
      g_pMatchPresentation != nullptr && g_pMatchPresentation->SayOver(ownId, call, 2 * g_pMatchPresentation->Fps());
  BREL_Print("own control: ball called (%s), %s\n", shown ? "speech bubble" : "no bubble",
             mateHolds                  ? "a team mate has it"
             : mateAtLooseBall >= 0 ? "a team mate stands at the loose ball"
                                    : "no team mate has it");
  if (mateHolds || g_pMouseCursor == nullptr) return;
  // A mate beside a ball nobody holds has not taken it: no pass can come
  // yet, and the notice says why rather than that no mate is there.
  const BrelString why(mateAtLooseBall >= 0 ? GetResStringA(kTextCallLooseAtMate) : GetResStringA(kTextCallNoMate));
  if (g_pMouseCursor->CarriesNotice(why))
    g_pMouseCursor->HoldHint(why);
  else
    g_pMouseCursor->PushHint(why);
}

void COwnControlHost::TellMouseControl() {
  // Practice, missions and quests teach their controls in their own guides.
  if (g_pMouseCursor == nullptr || g_pGameDataManager == nullptr ||
      g_pGameDataManager->m_eGameModeKind != GAMEMODE_MATCH)
    return;
  const BrelString text(GetResStringA(3991));
  if (g_pMouseCursor->CarriesNotice(text)) return;
  g_pMouseCursor->PushHint(text);
  BREL_Print("own control: mouse control told at the kick-off: %s\n", text.c_str());
}

void COwnControlHost::TellKeyboardControl(const CInputMap& map) {
  // As the mouse's hint: the normal match's alone.
  if (g_pMouseCursor == nullptr || g_pGameDataManager == nullptr ||
      g_pGameDataManager->m_eGameModeKind != GAMEMODE_MATCH)
    return;
  const BrelString text(yb::Utf16ToUtf8(control_lessons::KeyboardKickOffHint(CurrentControlKeys(&map))).c_str());
  if (text.empty() || g_pMouseCursor->CarriesNotice(text)) return;
  g_pMouseCursor->PushHint(text);
  BREL_Print("own control: keyboard control's keys told: %s\n", text.c_str());
}

void COwnControlHost::SendQuickChat(int n) {
  CChatPanel* chat = MatchChat();
  if (chat == nullptr) return;
  const std::u16string text = short_messages::Read(n);
  const std::array<uint32_t, 6> ids = RunningPlayerIdsByTeam();
  const int bytes = static_cast<int>(((text.size() + 1) * 2) & 0xFF);
  const int r = chat->SendChat(11, text, bytes, ids);
  BREL_Print("own control: quick chat %d sent (%d)\n", n, r);
}
