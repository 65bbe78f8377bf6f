#include "gui/hud/StageResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Platform/TextConvert.h"
#include "game/ThrottledEffectNode.h"
#include "gui/GuiServices.h"
#include "gui/StageWidgets.h"
#include "gui/front/StageLogon.h"

namespace {

using BRELGUIX::CWidget;

std::string F(const char* f, int a) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}
std::string F(const char* f, int a, int b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}
void Image(const std::string& widget, const std::string& image) { CWidget(widget).SetProperty("Image", image.c_str()); }
void Visible(const std::string& widget, bool on) { CWidget(widget).SetVisible(on); }
void Text(const std::string& widget, int32_t v) { CWidget(widget).SetText(std::to_string(v).c_str()); }
// Digits of a value into widgets named by `f` with the place index from
// `first` (units) on, `count` places.
void Digits(const char* f, int32_t v, int count, int unitsIndex, int step, const char* image) {
  for (int i = 0; i < count; ++i) {
    const int d = (v / [&] { int p = 1; for (int k = 0; k < i; ++k) p *= 10; return p; }()) % 10;
    Image(F(f, unitsIndex + step * i), F(image, d));
  }
}
int32_t Cap(int32_t v, int32_t max) { return v > max ? max : v < 0 ? 0 : v; }
// A table text with its one "%s" or "%d" filled in.
std::u16string Fill(std::u16string text, const char16_t* mark, const std::u16string& value) {
  const size_t at = text.find(mark);
  if (at != std::u16string::npos) text.replace(at, 2, value);
  return text;
}

// The screen's own texts.
constexpr int kTextTimeLeft = 3962;    // "Back to the room in %d s"
constexpr int kTextOwnMatch = 3963;    // "Your match: %s"
constexpr int kTextAwardPoints = 3964;
constexpr int kTextClubCoins = 3965;   // then club points, player value, player points
constexpr int kTextOwnAward = 3969;    // "Your attacker points", then assist, defender, player
constexpr int kTextOwnSideWon = 3986;  // "Your side, %s, won.", then lost, a draw
constexpr int kTextOwnOutcome = 4961;  // "Your side won %s", then lost, a draw (the own goals first)
constexpr int kTextFinalScore = 4142;  // "Final score: %s"
constexpr int kTextGoingBack = 4143;   // the time-left line once Skip was pressed

constexpr const char* kAwardKey[4] = {"a", "h", "d", "p"};
const char* const kPanels[] = {"gui_result_result", "gui_result_rank",   "gui_result_best_a", "gui_result_best_h",
                               "gui_result_best_d", "gui_result_best_p", "gui_result_level"};

}  // namespace

CStageResult::CStageResult(IResultHost& host, const SResultInputs& inputs)
    : m_host(host), m_fnContinue(this, &CStageResult::OnContinue), m_inputs(inputs), m_anims(AnimationTable()) {
  RegisterHandler("onClickContinue", &m_fnContinue);
}

bool CStageResult::OnContinue(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a) || m_continued) return true;
  m_continued = true;
  BREL_Print("result screen: Continue pressed\n");
  // Pressed once, the way back is under way: a second press has nothing
  // more to pass over, and the line under the button says what comes
  // (the menus may still be building behind the screen).
  ShowTimeLeft();
  // The pages still to come are passed over, not only the one on its
  // way: the cover fades in over the screen as it stands at its end.
  PassOverPages();
  // The boards passed over count no more: the total reads the points after
  // the match at once, as the gain beside it and the menus say.
  if (!m_inputs.replay && m_inputs.channelId != 6) {
    const int32_t after = m_model.before + m_model.gained;
    if (m_before != after) AddStars(after - m_before);
  }
  m_host.Continue();
  return true;
}

std::vector<SAnimEntry> CStageResult::AnimationTable() {
  static const struct {
    int id;
    const char* name;
    int next;
  } kTable[] = {
      {10, "rest_w03", 11},    {11, "rest_w03", 12},     {12, "rest_w03", 13},     {13, "rest_w03", 14},
      {14, "rest_w03", 10},    {0, "rest_w", 1},         {1, "rest_w", 2},         {2, "rest_w", 3},
      {3, "rest_w", 4},        {4, "rest_w", 5},         {5, "waiting", 0},        {40, "uphead_L", 41},
      {41, "upheading_L", 41}, {45, "uphead_R", 46},     {46, "upheading_R", 46},  {20, "downhead_L", 21},
      {21, "win3", 21},        {25, "downhead_R", 26},   {26, "win3", 26},         {30, "downhead_L", 31},
      {31, "loss2", 31},       {35, "downhead_R", 36},   {36, "loss2", 36},        {50, "downhead_L", 51},
      {51, "best_offense", 51}, {55, "downhead_R", 56},  {56, "best_offense", 56}, {60, "downhead_L", 61},
      {61, "best_defend", 61}, {65, "downhead_R", 66},   {66, "best_defend", 66},  {70, "downhead_L", 71},
      {71, "best_zhuvora", 71}, {75, "downhead_R", 76},  {76, "best_zhuvora", 76}, {80, "downhead_L", 81},
      {81, "best_mvp", 81},    {85, "downhead_R", 86},   {86, "best_mvp", 86},
  };
  std::vector<SAnimEntry> table;
  table.reserve(std::size(kTable));
  for (const auto& e : kTable) table.push_back({e.id, e.name, e.next});
  return table;
}

const char* CStageResult::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/loading/Result/gui_layout_result.xml";
  return m_strPath.c_str();
}

const char* CStageResult::GetSceneFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/loading/Result/scn_result.xml";
  return m_strPath.c_str();
}

void CStageResult::Init() {
  CStage::Init();
  m_levelUp = false;
  m_continued = false;
  m_timeLeft = -1;
  CWidget("gui_result_continue").SetEnabled(true);
  m_model = BuildResultModel(m_inputs);
  const SResultModel& m = m_model;
  const std::u16string none = m_host.Text(10);
  for (int a = 0; a < 4; ++a)
    for (int p = 0; p < 2; ++p) {
      const std::string award = std::string("gui_result_best_") + kAwardKey[a];
      CWidget(award + (p == 0 ? "_1st" : "_2nd")).SetTextW(none);
      Visible(award + "_pai" + char('0' + p), false);
    }
  // Winner names and their badges, the local player's experience.
  for (int slot = 0; slot < 6; ++slot) {
    const SResultSlot& s = m.slots[static_cast<size_t>(slot)];
    if (!s.present) continue;
    for (int a = 0; a < 4; ++a)
      for (int p = 0; p < 2; ++p) {
        if (!s.award[a][p]) continue;
        // A long name (a computer player's) reads whole in a smaller font, else cut with "...".
        stagewidgets::FitLine(std::string("gui_result_best_") + kAwardKey[a] + (p == 0 ? "_1st" : "_2nd"), s.name, true);
        // The award's own role shows the badge; the player award has none.
        if (a != kAwardPlayer && s.role == a)
          Visible(std::string("gui_result_best_") + kAwardKey[a] + "_pai" + char('0' + p), true);
      }
    if (slot != m.localSlot) continue;
    m_expAfter = m_host.CharacterExperience();
    m_expShown = m_expAfter - s.experience;
    const bool top = TopLevel(m_host.LevelByExp(m_expAfter));
    Digits("gui_result_rank_num%d", top ? 0 : Cap(s.experience, 999), 3, 3, -1, "set:result_03 image:%01d");
    BREL_Print("VUGE:%d->%d\n", m_expShown, m_expAfter);
    DrawExperience();
    if (m_host.LevelByExp(m_expShown) < m_host.LevelByExp(m_expAfter)) {
      m_levelUp = true;
      const std::string icon = m_host.RankIcon(m_host.LevelByExp(m_expAfter));
      Image("gui_result_levelup_emblem", "set:" + icon + " image:" + icon);
      Digits("gui_result_levelup_num%d", Cap(s.levelUp, 999), 3, 2, -1, "set:result_03 image:%01d");
      BREL_Print("result screen: level up to %d, level-up value %03d\n", m_host.LevelByExp(m_expAfter), Cap(s.levelUp, 999));
    }
  }

  static const char* const kAwardName[4] = {"attacker", "assist", "defender", "player"};
  for (int a = 0; a < 4; ++a) {
    std::string names[2];
    for (int p = 0; p < 2; ++p) {
      const int32_t ws = m.winnerSlot[a][p];
      names[p] = yb::Utf16ToUtf8(ws >= 0 ? m.slots[static_cast<size_t>(ws)].name : none);
    }
    BREL_Print("result screen: best %s: 1st %s, 2nd %s\n", kAwardName[a], names[0].c_str(), names[1].c_str());
  }

  // Team sums and the local player's values; each side's plate in the
  // colour of the jersey it played in.
  if (!m_kits.Loaded()) m_kits.Load();
  static const char* kSums[6] = {"assist", "pass", "steal", "push", "sa", "item"};
  for (int t = 0; t < 2; ++t) {
    const char* side = t == 0 ? "blue" : "red";
    char argb[16];
    std::snprintf(argb, sizeof argb, "FF%06X", static_cast<unsigned>(m_kits.Colour(t) & 0xFFFFFFu));
    CWidget(std::string("gui_result_result_") + side + "_plate").SetProperty("BackgroundColour", argb);
    Text(std::string("gui_result_result_") + side + "_goal", Cap(m.block.goals[t], 99));
    for (int k = 0; k < 6; ++k) Text(std::string("gui_result_result_") + side + "_" + kSums[k], m.teamSum[t][k]);
    BREL_Print("result screen: %s side: assists %d, passes %d, steals %d, pushes %d, specials %d, items %d\n", side,
               m.teamSum[t][0], m.teamSum[t][1], m.teamSum[t][2], m.teamSum[t][3], m.teamSum[t][4], m.teamSum[t][5]);
    Digits((std::string("gui_result_result_") + side + "_num%d").c_str(), Cap(m.block.goals[t], 99), 2, 2, -1,
           "set:result_03 image:%01d");
  }
  if (m.localSlot >= 0) {
    const SResultSlot& me = m.slots[static_cast<size_t>(m.localSlot)];
    const int32_t mine[7] = {me.goals, me.assists, me.passes, me.steals, me.pushes, me.specials, me.items};
    static const char* kMine[7] = {"goal", "assist", "pass", "steal", "push", "sa", "item"};
    for (int k = 0; k < 7; ++k) Text(std::string("gui_result_rank_") + kMine[k], mine[k]);
    CWidget("gui_result_rank_label_own").SetTextW(Fill(m_host.Text(kTextOwnMatch), u"%s", me.name));
    BREL_Print("result screen: own row %s: goals %d, assists %d, passes %d, steals %d, pushes %d, specials %d, "
               "items %d\n",
               yb::Utf16ToUtf8(me.name).c_str(), me.goals, me.assists, me.passes, me.steals, me.pushes, me.specials,
               me.items);
    // A grade past D reads as D, from D's own set.
    const int g = me.grade >= 0 && me.grade <= 4 ? me.grade : 4;
    char image[48];
    std::snprintf(image, sizeof image, "set:result_%02d image:%c", g == 4 ? 6 : 5, "sabcd"[g]);
    Image("gui_result_rank_grade", image);
    BREL_Print("result screen: own grade %c (%s)\n", "SABCD"[g], image);
  }
  ShowOwnCounters();
  const int32_t g0 = m.block.goals[0], g1 = m.block.goals[1];
  Image("gui_result_result_blue_winlost", g0 == g1 ? "set:result_02 image:draw" : g0 > g1 ? "set:result_01 image:win" : "set:result_03 image:lose");
  Image("gui_result_result_red_winlost", g0 == g1 ? "set:result_02 image:draw" : g1 > g0 ? "set:result_01 image:win" : "set:result_03 image:lose");
  const int myTeam = m.localSlot >= 0 ? (m.localSlot & 1) : 0;
  const int32_t mineGoals = m.block.goals[myTeam], theirs = m.block.goals[1 - myTeam];
  m_host.PlayMusic(g0 == g1 ? "Draw" : mineGoals > theirs ? "Win" : "Lose");
  ShowOwnSide(mineGoals - theirs);
  for (const char* p : kPanels) CWidget(p).SetXPosition(1.0f);
  Visible("gui_result_sp", false);
  Visible("gui_result_status", false);
  // The small award values, attacker first and second, then assist, defender, player.
  static constexpr int kSmallOrder[4] = {kAwardAttacker, kAwardAssist, kAwardDefender, kAwardPlayer};
  for (int i = 0; i < 8; ++i) {
    const int a = kSmallOrder[i / 2], p = i % 2;
    const int32_t ws = m.winnerSlot[a][p];
    const int32_t v = ws >= 0 ? Cap(m.slots[static_cast<size_t>(ws)].awardValue[a], 99999) : 0;
    for (int d = 1; d <= 5; ++d) {
      int div = 1;
      for (int k = 1; k < d; ++k) div *= 10;
      Image(F("gui_result_status_small%d_%d", i, d), F("set:result_06 image:%d", (v / div) % 10));
    }
  }
  // Each place's row names its winner beside the points.
  CWidget("gui_result_status_small_head2").SetTextW(m_host.Text(kTextAwardPoints));
  for (int i = 0; i < 8; ++i) {
    const int32_t ws = m.winnerSlot[kSmallOrder[i / 2]][i % 2];
    stagewidgets::FitLine(F("gui_result_status_small_name%d", i), ws >= 0 ? m.slots[static_cast<size_t>(ws)].name : none, true);
  }
  for (int i = 0; i < 4; ++i) {
    const std::string row = F("gui_result_status_small_root%d", i);
    m_awardRowY[i] = CWidget(row).GetPosition().y;
    m_awardRowShown[i] = true;
    Visible(row, true);
  }
  Visible("gui_result_status_small_plate", true);
  const bool event = m_inputs.channelId == 6;
  Visible("gui_result_rank_event", event);
  Visible("gui_result_rank_normal", !event);
  Visible("gui_result_sp1", false);
  Visible("gui_result_sp2", false);

  // Star points: the ring starts where the points before the match put it.
  m_before = m.before;
  m_ringTime = m_ringTarget = m_ringLength * static_cast<float>(m_before % 30000) / 30000.0f;
  ShowRing();
  ShowStarCount();
  if (m_inputs.replay || event) {
    // No ring to count on: neither its caption nor its number.
    for (const char* w : {"gui_result_star_ring", "gui_result_star_ring_label", "gui_result_star_ring_num"}) Visible(w, false);
  } else {
    BREL_Print("Star point: %d + %d = %d\n", m_before, m.gained, m_inputs.starPointsNow);
  }
}

void CStageResult::SetState(int state) {
  CStage::SetState(state);
  if (state != 0) return;
  for (int slot = 0; slot < 6; ++slot) {
    m_podium[slot] = SPodiumSlot();
    m_figures[slot].reset();
    m_plates[slot].reset();
  }
  if (!m_kits.Loaded()) m_kits.Load();
  for (const auto& [key, r] : m_inputs.setup->players) {
    if (r.slot < 0 || r.slot > 5 || !r.present) continue;
    SPodiumSlot& p = m_podium[r.slot];
    p.present = true;
    const int32_t sex = r.character.Sex();
    p.animation = sex == 1 ? 0 : sex == 2 ? 10 : -1;
    // The look part of the block (the twelve part ids from byte 168 on),
    // as the match dressed him: his own clothes, his side's look when the
    // block names none (even slots are team 0).
    int32_t own[12];
    for (int i = 0; i < 12; ++i) own[i] = r.character.Part(i);
    p.look = m_kits.Dress(own, r.slot % 2);
    m_figures[r.slot].reset(CGuiCharacter::Create(nullptr, p.look.data(), &m_anims));
    BREL_Print("result screen: podium slot %d, team %d, jersey %u, shorts %u\n", r.slot, r.slot % 2,
               p.look[kSlotUpper], p.look[kSlotLower]);
    if (m_figures[r.slot]) {
      m_figures[r.slot]->Dependent(false);
      // His side's colour on his shirt and shorts, as the match showed him.
      const int garments = WearSideColourOnFigure(*m_figures[r.slot], m_kits.Colour(r.slot % 2));
      BREL_Print("result screen: podium slot %d wears his side's colour on %d garments\n", r.slot, garments);
    }
    // The name plate in the colour of the side's jersey; the role's cell
    // and the rank icon with the three emblems, as in the room.
    const uint32_t jersey = m_kits.Colour(r.slot % 2);
    const float colour[4] = {static_cast<float>((jersey >> 16) & 0xFFu) / 255.0f,
                             static_cast<float>((jersey >> 8) & 0xFFu) / 255.0f,
                             static_cast<float>(jersey & 0xFFu) / 255.0f, 1.0f};
    const std::string font = GuiServices().GetMessageFont ? GuiServices().GetMessageFont() : std::string("times_12");
    auto plate = std::make_unique<CPlayerNamePlate>(BrelString(yb::Utf16ToUtf8(r.character.Name())), colour, 14.0f,
                                                    font.c_str());
    const bool eventChannel = m_inputs.channelId == 6;
    if (r.position >= 0 && r.position <= 2) plate->SetChatState(r.position, eventChannel);
    plate->SetItemIcons({static_cast<uint32_t>(r.rankIcon), static_cast<uint32_t>(r.emblemIds[0]),
                         static_cast<uint32_t>(r.emblemIds[1]), static_cast<uint32_t>(r.emblemIds[2])});
    m_plates[r.slot] = std::move(plate);
  }
  ApplyPodium();
  BuildMapPreview(false);
}

namespace {
constexpr const char* kPreviewGroup = "map_preview_result";
}

void CStageResult::BuildMapPreview(bool deleteOnly) {
  for (BrelModelNode*& model : m_previews) {
    if (model == nullptr) continue;
    model->Detach();
    delete model;
    model = nullptr;
  }
  // The group goes whenever it is there: a group left behind would keep
  // the last map's folder first for the next preview.
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (groups.IsExistsResourceGroup(kPreviewGroup)) groups.DestroyResourceGroup(kPreviewGroup);
  if (deleteOnly || m_inputs.setup == nullptr) return;
  const int32_t mapId = m_inputs.setup->mapId;
  const std::string folder = m_host.MapPreviewFolder(mapId);
  if (folder.empty()) return;
  groups.CreateResourceGroup(kPreviewGroup);
  groups.AddResourceLocation(folder, "FileSystem", kPreviewGroup, true);
  groups.LoadResourceGroup(kPreviewGroup);
  static const struct {
    const char* model;
    const char* holder;
    const char* node;
  } kParts[kPreviewModels] = {{"land_map_l.tsm", "l_node", "land_l_node"},
                              {"land_map_m.tsm", "m_node", "land_m_node"},
                              {"land_map_r.tsm", "r_node", "land_r_node"},
                              {"room_map_l.tsm", "l_node", "map_l_node"},
                              {"room_map_r.tsm", "r_node", "map_r_node"}};
  BrelNode* scene = GetScenePart(0).root;
  int built = 0;
  for (size_t i = 0; i < kPreviewModels; ++i) {
    BrelNode* holder = scene ? scene->GetSubNode(kParts[i].holder) : nullptr;
    BrelNode* at = holder ? holder->GetSubNode(kParts[i].node) : nullptr;
    if (at == nullptr) continue;
    auto* model = new BrelModelNode(BrelString(kParts[i].model));
    // The screen frees its previews; the scene only lets them go.
    model->Dependent(false);
    model->SetRenderState(2, 0);
    at->AddChild(model);
    m_previews[i] = model;
    ++built;
  }
  BREL_Print("result screen: map %d's preview from %s: %d of %d models\n", mapId, folder.c_str(), built,
             kPreviewModels);
}

void CStageResult::ApplyPodium() {
  BrelNode* scene = GetScenePart(0).root;
  // While one stands forward his plate alone shows: the row's plates (their
  // icons over the names) would hang over his head in front of them.
  bool anyForward = false;
  for (const SPodiumSlot& p : m_podium) anyForward = anyForward || (p.present && p.forward);
  // The own counters stand where a figure steps forward: they give him the
  // place while he is there (the ranking shows the person's own then).
  Visible("gui_result_own", m_model.localSlot >= 0 && !anyForward);
  for (int s = 0; s < 6; ++s) {
    CGuiCharacter* f = m_figures[s].get();
    if (!f) continue;
    const SPodiumSlot& p = m_podium[s];
    if (p.animation >= 0 && f->CurrentAnimationId() != p.animation) f->PlayAnimationById(p.animation);
    f->SetShaderFrame(p.face);
    char node[32];
    std::snprintf(node, sizeof node, "player%d_room_node", s);
    BrelNode* parent = scene ? scene->GetSubNode(p.forward ? "player_result_node" : node) : nullptr;
    if (parent && f->GetParent() != parent) parent->AddChild(f);
    if (CPlayerNamePlate* plate = m_plates[s].get()) {
      std::snprintf(node, sizeof node, "player%d_name_node", s);
      BrelNode* holder = scene ? scene->GetSubNode(p.forward ? "name_result_node" : node) : nullptr;
      if (anyForward && !p.forward) {
        if (plate->Root()->GetParent() != nullptr) plate->Root()->Detach();
      } else if (holder && plate->Root()->GetParent() != holder) {
        holder->AddChild(plate->Root());
      }
    }
  }
  PlaceEffects();
}

void CStageResult::OnClose() {
  for (int s = 0; s < 6; ++s) {
    m_podium[s] = SPodiumSlot();
    m_figures[s].reset();
    m_plates[s].reset();
  }
  m_effects.clear();
  DeleteEffects();
  BuildMapPreview(true);
}

// The effects hang in the scene, which may outlive the screen: they go
// first (the scene's deleting them clears the pointers).
CStageResult::~CStageResult() {
  DeleteEffects();
  BuildMapPreview(true);
}

void CStageResult::DeleteEffects() {
  delete m_pCelebration;
  delete m_pBonus;
  m_placedEffects.clear();
}

void CStageResult::PlaceEffects() {
  if (m_effects == m_placedEffects) return;
  DeleteEffects();
  m_placedEffects = m_effects;
  BrelNode* scene = GetScenePart(0).root;
  if (!scene) return;
  for (const std::string& name : m_effects) {
    const bool bonus = name == "eff_Position_Bonus";
    BrelNode* parent = scene->GetSubNode(bonus ? "player_result_effect_node" : "player_result_node");
    if (!parent) continue;
    CTrackedEffectNode** slot = bonus ? &m_pBonus : &m_pCelebration;
    delete *slot;
    *slot = new CTrackedEffectNode(slot, BrelString(name), false);
    if (bonus) (*slot)->SetStrength(0.6f);
    parent->AddChild(*slot);
  }
}

// ---------------------------------------------------------------- podium

void CStageResult::LookUp() {
  m_effects.clear();
  for (int s = 0; s < 6; ++s) {
    if (!m_podium[s].present) continue;
    m_podium[s].forward = false;
    m_podium[s].animation = s % 2 == 0 ? 40 : 45;
    m_podium[s].face = 0;
  }
}

void CStageResult::Outcome() {
  for (int s = 0; s < 6; ++s) {
    if (!m_podium[s].present) continue;
    // The row's outcome as the server codes it for every reader of the
    // result (0 won, 1 lost, 2 drawn): a winner celebrates with the broad
    // smile, a drawn side keeps the raised pose with the plain face, a loser
    // (or a code nobody knows) hangs his head.
    const int o = m_model.slots[static_cast<size_t>(s)].outcome;
    const bool raised = o == 0 || o == 2;
    m_podium[s].animation = raised ? (s % 2 == 0 ? 20 : 25) : (s % 2 == 0 ? 30 : 35);
    m_podium[s].face = o == 0 ? 7 : o == 2 ? 1 : 0;
  }
}

void CStageResult::Celebrate(int award) {
  static constexpr int kPose[4] = {50, 70, 60, 80};  // attacker, assist, defender, player
  const int32_t w = m_model.winnerSlot[award][0];
  for (int s = 0; s < 6; ++s) {
    if (!m_podium[s].present) continue;
    const bool winner = s == w;
    m_podium[s].animation = winner ? kPose[award] + (s % 2 ? 5 : 0) : (s % 2 == 0 ? 30 : 35);
    m_podium[s].face = 7;
    m_podium[s].forward = winner;
  }
  if (w < 0 || !m_podium[w].present) return;
  m_effects = {"eff_lihua"};
  const int role = m_model.slots[static_cast<size_t>(w)].role;
  if (award != kAwardPlayer && role == award)
    m_effects.push_back("eff_Position_Bonus");
}

void CStageResult::CelebrateLocal() {
  const int me = m_model.localSlot;
  for (int s = 0; s < 6; ++s) {
    if (!m_podium[s].present) continue;
    const bool mine = s == me;
    m_podium[s].animation = mine ? (s % 2 == 0 ? 20 : 25) : (s % 2 == 0 ? 30 : 35);
    m_podium[s].face = 7;
    m_podium[s].forward = mine;
  }
  m_effects = {"eff_lihua"};
}

// ---------------------------------------------------------------- badges

void CStageResult::StarBadge(int32_t value, const char* caption) {
  if (m_inputs.replay || m_inputs.channelId == 6) return;
  CWidget("gui_result_sp_label").SetText(caption);
  m_starCaption = caption;
  m_starShown = true;
  m_starDrawn = false;
  m_starValue = Cap(value, 99999);
}

void CStageResult::StatusBadge(int icon, int32_t value) {
  if (value == 0 || m_inputs.replay || m_inputs.channelId == 6) return;
  m_statusShown = true;
  m_statusDrawn = false;
  m_statusIcon = icon;
  // Whose points and of which award: the person's own.
  if (icon >= 1 && icon <= 4) CWidget("gui_result_status_label").SetTextW(m_host.Text(kTextOwnAward + icon - 1));
  m_statusValue = Cap(value, 99999);
}

void CStageResult::SpBadges(int32_t a, const char* aImage, int32_t b, const char* bImage) {
  Visible("gui_result_sp1", false);
  Visible("gui_result_sp2", false);
  int next = 1;
  for (auto [v, image] : {std::pair{a, aImage}, std::pair{b, bImage}}) {
    if (v == 0) continue;
    Visible(F("gui_result_sp%d", next), true);
    Image(F("gui_result_sp%d_name", next), image);
    static const char* const kKinds[4] = {"clubcoins", "clubpoints", "playervalue", "playerpoints"};
    for (int k = 0; k < 4; ++k)
      if (std::strstr(image, kKinds[k]) != nullptr)
        CWidget(F("gui_result_sp%d_label", next)).SetTextW(m_host.Text(kTextClubCoins + k));
    int div = 1;
    for (int d = 1; d <= 5; ++d, div *= 10)
      Image(F("gui_result_sp%d_num_%d", next, d), F("set:result_06 image:%d", (Cap(v, 99999) / div) % 10));
    BREL_Print("result screen: sp badge %d %s %05d\n", next, image, Cap(v, 99999));
    ++next;
  }
}

void CStageResult::HideAwardRow(int row) {
  m_awardRowShown[row] = false;
  Visible(F("gui_result_status_small_root%d", row), false);
  int place = 0;
  for (int i = 0; i < 4; ++i)
    if (m_awardRowShown[i]) CWidget(F("gui_result_status_small_root%d", i)).SetYPosition(m_awardRowY[place++]);
}

void CStageResult::PassOverPages() {
  // Every board off the screen at its right edge, as at the script's end.
  for (const char* p : kPanels) CWidget(p).SetXPosition(1.0f);
  m_slideWidget.clear();
  m_slideX = -1.0f;
  m_starShown = m_statusShown = false;
  for (const char* w : {"gui_result_sp", "gui_result_status", "gui_result_sp1", "gui_result_sp2"}) Visible(w, false);
  for (int i = 0; i < 4; ++i) HideAwardRow(i);
  Visible("gui_result_status_small_plate", false);
  BREL_Print("result screen: the pages are passed over\n");
}

void CStageResult::HideBadges() {
  m_starShown = false;
  Visible("gui_result_sp1", false);
  Visible("gui_result_sp2", false);
}

bool CStageResult::StepBadges() {
  Visible("gui_result_sp", m_starShown);
  Visible("gui_result_status", m_statusShown);
  if (m_starShown && !m_starDrawn) {
    int div = 1;
    for (int d = 1; d <= 5; ++d, div *= 10) Image(F("gui_result_num_%d", d), F("set:result_06 image:%d", (m_starValue / div) % 10));
    m_starDrawn = true;
    BREL_Print("result screen: star badge \"%s\" %05d\n", m_starCaption, m_starValue);
  }
  if (m_statusShown && !m_statusDrawn) {
    static const char* kIcons[5] = {"set:Default image:image", "set:result_06 image:status_icon0",
                                    "set:result_06 image:status_icon2", "set:result_06 image:status_icon3",
                                    "set:result_06 image:status_icon1"};
    Image("gui_result_status_icon", kIcons[m_statusIcon >= 1 && m_statusIcon <= 4 ? m_statusIcon : 0]);
    int div = 1;
    for (int d = 1; d <= 5; ++d, div *= 10)
      Image(F("gui_result_status_%d", d), F("set:result_06 image:%d", (m_statusValue / div) % 10));
    m_statusDrawn = true;
  }
  if (!m_stepOnce) return true;
  if (++m_hold <= 90) return false;
  m_starShown = m_statusShown = false;
  m_hold = 0;
  return true;
}

bool CStageResult::StepRing() {
  m_ringTarget = m_ringLength * static_cast<float>(m_before % 30000) / 30000.0f;
  if (m_ringTime == m_ringTarget) return true;
  const float gap = m_ringTarget > m_ringTime ? m_ringTarget - m_ringTime : m_ringTime - m_ringTarget;
  if (gap < 5.0f) {
    m_ringTime = m_ringTarget;
    ShowRing();
    return true;
  }
  m_ringTime += 1.0f;
  if (m_ringTime > m_ringLength) m_ringTime -= m_ringLength;
  ShowRing();
  return false;
}

int CStageResult::RingFrame() const {
  const float lap = m_ringLength > 0.0f ? m_ringTime / m_ringLength : 0.0f;
  const int frame = static_cast<int>(lap * static_cast<float>(kRingFrames - 1) + 0.5f);
  return frame < 0 ? 0 : frame > kRingFrames - 1 ? kRingFrames - 1 : frame;
}

// The ring's picture: the share of the lap the ring time has wound.
void CStageResult::ShowRing() {
  const int frame = RingFrame();
  if (frame == m_ringFrame) return;
  m_ringFrame = frame;
  Image("gui_result_star_ring", F("set:result_10 image:ring%02d", frame));
}

void CStageResult::AddStars(int32_t n) {
  const int32_t old = m_before;
  m_before += n;
  ShowStarCount();
  BREL_Print("current star point: %d -> %d\n", old, m_before);
}

void CStageResult::ShowStarCount() { Text("gui_result_star_ring_num", m_before); }

void CStageResult::ShowOwnSide(int32_t margin) {
  // The boards name the sides by colour and their plates say who won: this
  // line says which of them was the person's, in words.
  const SResultModel& m = m_model;
  std::u16string line;
  if (m.localSlot >= 0) {
    const int team = m.localSlot & 1;
    const std::u16string side = CWidget(team == 0 ? "gui_result_result_label_blue" : "gui_result_result_label_red").GetTextW();
    line = Fill(m_host.Text(kTextOwnSideWon + (margin > 0 ? 0 : margin < 0 ? 1 : 2)), u"%s", side);
  }
  // The final score, both sides by their boards' names, as the digits
  // above show it.
  const std::u16string final = m_host.Text(kTextFinalScore);
  if (!final.empty()) {
    const auto number = [](int32_t v) {
      const std::string d = std::to_string(v);
      return std::u16string(d.begin(), d.end());
    };
    const std::u16string score = CWidget("gui_result_result_label_blue").GetTextW() + u" " +
                                 number(Cap(m.block.goals[0], 99)) + u" : " + number(Cap(m.block.goals[1], 99)) +
                                 u" " + CWidget("gui_result_result_label_red").GetTextW();
    line += (line.empty() ? u"" : u" ") + Fill(final, u"%s", score);
  }
  CWidget("gui_result_own_side").SetTextW(line);
  Visible("gui_result_own_side", !line.empty());
  if (!line.empty()) BREL_Print("result screen: own side: %s\n", yb::Utf16ToUtf8(line).c_str());
}

void CStageResult::ShowOwnCounters() {
  const SResultModel& m = m_model;
  Visible("gui_result_own", m.localSlot >= 0);
  if (m.localSlot < 0) return;
  const SResultSlot& me = m.slots[static_cast<size_t>(m.localSlot)];
  // One line, the name in a smaller font when long: the outcome has the next.
  stagewidgets::FitLine("gui_result_own_name", Fill(m_host.Text(kTextOwnMatch), u"%s", me.name), true);
  // Won, lost or a draw, beside the score his side's goals first: the board
  // that says it passes in the first seconds, this stays.
  const int team = m.localSlot & 1;
  const int32_t mine = Cap(m.block.goals[team], 99), theirs = Cap(m.block.goals[1 - team], 99);
  const std::string score = std::to_string(mine) + ":" + std::to_string(theirs);
  const std::u16string outcome = Fill(m_host.Text(kTextOwnOutcome + (mine > theirs ? 0 : mine < theirs ? 1 : 2)), u"%s",
                                      std::u16string(score.begin(), score.end()));
  stagewidgets::FitLine("gui_result_own_outcome", outcome, true);
  BREL_Print("result screen: own outcome: %s\n", yb::Utf16ToUtf8(outcome).c_str());
  // The gains as the screen counts them: the experience gain reads 0 at
  // the top level, as the ranking board's digits do.
  const int32_t exp = TopLevel(m_host.LevelByExp(m_host.CharacterExperience())) ? 0 : Cap(me.experience, 999);
  const auto gain = [](int32_t v) { return (v >= 0 ? "+" : "") + std::to_string(v); };
  Text("gui_result_own_goal", me.goals);
  Text("gui_result_own_assist", me.assists);
  CWidget("gui_result_own_star").SetText(gain(m.gained).c_str());
  CWidget("gui_result_own_exp").SetText(gain(exp).c_str());
  Text("gui_result_own_clubcoins", m.clubCoins);
  Text("gui_result_own_clubpoints", m.clubPoints);
  Text("gui_result_own_playervalue", me.playerValue);
  Text("gui_result_own_playerpoints", me.playerPoints);
  BREL_Print("result screen: own counters of %s: goals %d, assists %d, star points %s, experience %s, club coins %d, "
             "club points %d, player value %d, player points %d\n",
             yb::Utf16ToUtf8(me.name).c_str(), me.goals, me.assists, gain(m.gained).c_str(), gain(exp).c_str(),
             m.clubCoins, m.clubPoints, me.playerValue, me.playerPoints);
}

bool CStageResult::TopLevel(int32_t level) const { return level >= kTopLevel; }

void CStageResult::DrawExperience() {
  const auto fractional = [&](int32_t exp) {
    const int32_t level = m_host.LevelByExp(exp);
    // A full gauge at the top.
    if (TopLevel(level)) return static_cast<float>(level);
    int32_t lo = 0, hi = 0;
    m_host.ExpRange(level, lo, hi);
    // An empty range counts as the start of the level.
    const float f = hi > lo ? static_cast<float>(exp - lo) / static_cast<float>(hi - lo) : 0.0f;
    return static_cast<float>(level - 1) + f;
  };
  const int32_t level = m_host.LevelByExp(m_expShown);
  int32_t lo = 0, hi = 0;
  m_host.ExpRange(level, lo, hi);
  CWidget rate("gui_result_rank_exp_rate");
  if (TopLevel(level)) {
    rate.SetText("MAX");
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", m_expShown - lo, hi - lo);
    rate.SetText(buf);
  }
  const float fb = fractional(m_expShown), fa = fractional(m_expAfter);
  Visible("gui_result_rank_exp_mid", false);
  Visible("gui_result_rank_exp_down1", false);
  float g = fb;
  while (g > 1.0f) g -= 1.0f;
  if (g >= 1.0f) return;
  const float l = (1.0f - g) * 355.0f;
  CWidget mid("gui_result_rank_exp_mid");
  mid.SetVisible(true);
  mid.SetPosition((562.0f - l) / 800.0f, 187.0f / 600.0f);
  mid.SetSize(l / 800.0f, 23.0f / 600.0f);
  if (fa < static_cast<float>(static_cast<int>(fb) + 1)) {
    float o = fa;
    while (o > 1.0f) o -= 1.0f;
    const float w = (1.0f - o) * 355.0f;
    CWidget down("gui_result_rank_exp_down1");
    down.SetVisible(true);
    down.SetPosition((562.0f - w) / 800.0f, 187.0f / 600.0f);
    down.SetSize(w / 800.0f, 23.0f / 600.0f);
  }
}

// ----------------------------------------------------------------- codes

void CStageResult::SlideIn(const char* panel) {
  m_slideWidget = panel;
  m_slideTarget = 188.0f;
  m_slideX = 800.0f;
  m_host.PlayBoardSound();
}

void CStageResult::SlideOut(const char* panel) {
  m_slideWidget = panel;
  m_slideTarget = 800.0f;
  m_slideX = 188.0f;
  BREL_Print("result screen: %s slides out\n", panel);
}

bool CStageResult::StepSlide() {
  if (m_slideWidget.empty() || m_slideX == m_slideTarget) return true;
  if (m_slideX < m_slideTarget)
    m_slideX = m_slideX + 20.0f > m_slideTarget ? m_slideTarget : m_slideX + 20.0f;
  else
    m_slideX = m_slideX - 20.0f < m_slideTarget ? m_slideTarget : m_slideX - 20.0f;
  CWidget w(m_slideWidget);
  w.SetPosition(m_slideX / 800.0f, w.GetPosition().y);
  if (m_slideX == m_slideTarget && m_slideTarget < 800.0f) BREL_Print("result screen: %s in place\n", m_slideWidget.c_str());
  return false;
}

void CStageResult::RunCode(int code, bool first) {
  if (!first) return;
  const SResultModel& m = m_model;
  const SResultSlot* me = m.localSlot >= 0 ? &m.slots[static_cast<size_t>(m.localSlot)] : nullptr;
  const int32_t mine[4] = {me ? me->awardValue[0] : 0, me ? me->awardValue[1] : 0, me ? me->awardValue[2] : 0,
                           me ? me->awardValue[3] : 0};
  const bool replay = m_inputs.replay;
  m_stepOnce = true;
  switch (code) {
    case 1: LookUp(); SlideIn("gui_result_result"); break;
    case 4:
      Outcome();
      StarBadge(m.piece[0], "Base star points +");
      SpBadges(m.clubCoins, "set:result_09 image:clubcoins", m.clubPoints, "set:result_09 image:clubpoints");
      break;
    case 5: AddStars(m.share[0]); HideBadges(); SlideOut("gui_result_result"); break;
    case 6: LookUp(); SlideIn("gui_result_best_a"); break;
    case 8: Celebrate(kAwardAttacker); StarBadge(m.piece[1], "Attacker bonus +"); StatusBadge(1, mine[0]); break;
    case 9:
      AddStars(m.share[1]);
      HideAwardRow(0);
      LookUp();
      SlideIn("gui_result_best_h");
      break;
    case 10: Celebrate(kAwardAssist); StarBadge(m.piece[2], "Assist bonus +"); StatusBadge(2, mine[1]); break;
    case 12:
      AddStars(m.share[2]);
      HideAwardRow(1);
      LookUp();
      SlideIn("gui_result_best_d");
      break;
    case 14: Celebrate(kAwardDefender); StarBadge(m.piece[3], "Defender bonus +"); StatusBadge(3, mine[2]); break;
    case 15:
      AddStars(m.share[3]);
      HideAwardRow(2);
      LookUp();
      SlideIn("gui_result_best_p");
      break;
    case 17: Celebrate(kAwardPlayer); StarBadge(m.piece[4], "Player bonus +"); StatusBadge(4, mine[3]); break;
    case 18:
      AddStars(m.share[4]);
      for (const char* p : {"gui_result_best", "gui_result_best_a", "gui_result_best_h", "gui_result_best_d", "gui_result_best_p"})
        CWidget(p).SetXPosition(0.0f);
      m_starShown = false;
      HideAwardRow(3);
      // The rows' plate goes with the last of them.
      Visible("gui_result_status_small_plate", false);
      SlideOut("gui_result_best");
      break;
    case 19:
      if (!replay) LookUp();
      SlideIn("gui_result_rank");
      break;
    case 22:
      if (!replay) {
        AddStars(m.rest);
        m_expAnim = true;
        CelebrateLocal();
        StarBadge(m.piece[5], "Ranking star points +");
        SpBadges(me ? me->playerValue : 0, "set:result_09 image:playervalue", me ? me->playerPoints : 0,
                 "set:result_09 image:playerpoints");
      }
      break;
    case 23:
      if (!replay) HideBadges();
      SlideOut("gui_result_rank");
      break;
    case 24:
      if (m_levelUp) SlideIn("gui_result_level");
      break;
    case 26:
      if (m_levelUp) SlideOut("gui_result_level");
      break;
    default: break;
  }
}

void CStageResult::Update() {
  // Skipped: the pages passed over do not come back while the way back
  // is under way.
  if (m_continued) return;
  const int code = m_host.ScriptCode();
  static constexpr int kCodes[] = {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22, 23, 24, 25, 26};
  bool mine = false;
  for (int c : kCodes) mine = mine || c == code;
  if (!mine) {
    m_slideX = -1.0f;
    m_slideWidget.clear();
    m_lastCode = -1;
    return;
  }
  const bool first = code != m_lastCode;
  if (first) {
    m_slideWidget.clear();
    m_stepOnce = false;
    m_hold = 0;
  }
  m_lastCode = code;
  RunCode(code, first);
  if (first) ApplyPodium();
  // Hold codes keep the badges for 90 frames; slides settle by themselves.
  const bool hold = code == 4 || code == 8 || code == 10 || code == 14 || code == 17 || code == 22 ||
                    (code == 25 && m_levelUp);
  if (!hold) m_stepOnce = false;
  bool done = StepBadges();
  done = StepRing() && done;
  if (m_expAnim) {
    m_expShown += 5;
    if (m_expShown >= m_expAfter) {
      m_expShown = m_expAfter;
      m_expAnim = false;
    }
    DrawExperience();
  }
  done = StepSlide() && done;
  if (done && !m_expAnim) {
    m_slideX = -1.0f;
    m_stepOnce = false;
    m_lastCode = -1;
    m_host.NextScriptStep();
  }
}

// ------------------------------------------------------------ time left

namespace {
// A slide of a board: 612 pixels at 20 a frame, and its settling frame.
constexpr int kSlideFrames = 32;
// A hold: its 90 frames, the one past them and the settling frame.
constexpr int kHoldFrames = 92;
// The ring winds one unit a frame after an addition, up to 5 short of it.
int WindFrames(int32_t stars) { return stars % 30000 >= 5 ? stars % 30000 - 4 : 0; }
}  // namespace

int CStageResult::FramesOfCode(int code) const {
  const SResultModel& m = m_model;
  const bool replay = m_inputs.replay;
  const int fps = kFramesPerSecond;
  auto slideWith = [&](int32_t added) { return std::max(kSlideFrames, WindFrames(added)); };
  switch (code) {
    // The loading state's: its waits and its fades.
    case 2: case 20: return 5 * fps;
    case 3: case 21: return 9 * fps;
    case 7: case 11: case 13: case 16: return 2 * fps;
    case 27: case 28: return fps;
    case 0: case 29: return 1;
    // The screen's.
    case 1: case 6: case 19: return kSlideFrames;
    case 4: case 8: case 10: case 14: case 17: return kHoldFrames;
    case 5: return slideWith(m.share[0]);
    case 9: return slideWith(m.share[1]);
    case 12: return slideWith(m.share[2]);
    case 15: return slideWith(m.share[3]);
    case 18: return slideWith(m.share[4]);
    case 22: {
      // A replay holds it too, without the celebration and the gauge.
      if (replay) return kHoldFrames;
      const int exp = m.localSlot >= 0 ? (m.slots[static_cast<size_t>(m.localSlot)].experience + 4) / 5 : 0;
      return std::max({kHoldFrames, WindFrames(m.rest), exp + 1});
    }
    case 23: return kSlideFrames;
    case 24: case 26: return m_levelUp ? kSlideFrames : 1;
    case 25: return m_levelUp ? kHoldFrames : 1;
    default: return 1;
  }
}

int CStageResult::FramesLeftOfCurrent(int code) const {
  const int whole = FramesOfCode(code);
  // Not started here yet (or the loading state's own): as from its start.
  if (code != m_lastCode) return whole;
  int left = 1;
  if (!m_slideWidget.empty() && m_slideX >= 0.0f) {
    const float gap = m_slideTarget > m_slideX ? m_slideTarget - m_slideX : m_slideX - m_slideTarget;
    left = std::max(left, static_cast<int>(gap / 20.0f + 0.999f) + 1);
  }
  if (m_stepOnce) left = std::max(left, kHoldFrames - m_hold);
  const float ring = m_ringTarget >= m_ringTime ? m_ringTarget - m_ringTime : m_ringLength - (m_ringTime - m_ringTarget);
  if (ring >= 5.0f) left = std::max(left, static_cast<int>(ring) - 3);
  if (m_expAnim) left = std::max(left, (m_expAfter - m_expShown + 4) / 5 + 1);
  return left;
}

int CStageResult::ShowTimeLeft() {
  CWidget text("gui_result_time_left");
  if (m_continued) {
    text.SetTextW(m_host.Text(kTextGoingBack));
    return -1;
  }
  const std::vector<int> ahead = m_host.CodesAhead();
  if (ahead.empty()) {
    text.SetText("");
    return m_timeLeft;
  }
  float frames = static_cast<float>(FramesLeftOfCurrent(ahead.front()));
  // The loading state's wait at the current code: what it has still to run.
  if (ahead.front() != m_lastCode && m_host.WaitLeft() > 0.0f) frames = m_host.WaitLeft() * kFramesPerSecond;
  for (size_t i = 1; i < ahead.size(); ++i) frames += static_cast<float>(FramesOfCode(ahead[i]));
  const int seconds = static_cast<int>((frames + kFramesPerSecond - 1) / kFramesPerSecond);
  // It only counts down: a code that runs longer than planned holds it.
  if (m_timeLeft < 0 || seconds < m_timeLeft) {
    m_timeLeft = seconds;
    char16_t digits[16];
    const std::string d = std::to_string(m_timeLeft);
    for (size_t i = 0; i <= d.size(); ++i) digits[i] = static_cast<char16_t>(i < d.size() ? d[i] : 0);
    text.SetTextW(Fill(m_host.Text(kTextTimeLeft), u"%d", digits));
  }
  return m_timeLeft;
}
