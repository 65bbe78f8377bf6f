/*
 * Queues goals, achievements and notices of new things, and slides them in and out on plates.
 * AddGoalBroadcast and OnPlayerStat fill the first two queues; showing an achievement fills the
 * third from its bonuses. Each plate group runs a similar state machine: 0 slides in, 2 stands and
 * then drifts out, 4 leaves early because something waits, 5 is out and may take the next entry.
 * Update turns elapsed match frames into calls of Step, which advances the machines. SetState must
 * come first, as it loads the tables and parks the plates.
 */
#include "gui/hud/StageGameBroadcast.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Platform/TextConvert.h"
#include "data/DataText.h"
#include "gui/GuiServices.h"
#include "gui/hud/InMatchPanels.h"

namespace {
using BRELGUIX::CWidget;
// The way in or out is 0.32 / 0.04 = 8 steps, with 0 as the standing position.
constexpr float kStep = 0.04f, kRightOut = 0.32f, kLeftOut = -0.32f;
// The sums of steps drift by a few ulps; a test against an edge allows it.
constexpr float kSlack = 1e-4f;
// The notice plate moves vertically, and its way from out to in is three steps long.
constexpr float kNoticeOut = 0.16333333f, kNoticeIn = 0.0033333334f, kNoticeStep = 0.053333335f;
// UpdateRight reads the position of the first entry only and moves all five by the same amount, so
// they must always stand at the same x.
const char* const kRightWidgets[5] = {"game_broadcast_right_top", "game_broadcast_right_top_special",
                               "game_broadcast_right_top_common", "game_broadcast_right_bottom",
                               "game_broadcast_right_bottom_common"};
constexpr const char* kTop = "game_broadcast_left_top";
constexpr const char* kBottom = "game_broadcast_left_bottom";
constexpr const char* kNoticePanel = "game_broadcast_middel_bottom";
// Saturating: a huge number in the file is no undefined conversion.
int32_t Int(const BREL_CXmlElem& e, const char* a) { return yb::data::TextToInt(e[a]); }
// For these game types no achievement tables are loaded, and the goal plates leave the career
// totals blank.
bool NoAchievements(int32_t type) { return type == 8 || type == 9 || type == 10; }
}  // namespace

// A team other than 0 and 1 gets white.
const char* BroadcastTeamColour(int32_t team) {
  // Light enough to read on the plates' dark ground.
  return team == 0 ? "FF5CAEFF" : team == 1 ? "FFFF5A4A" : "FFFFFFFF";
}

CStageGameBroadcast::CStageGameBroadcast(CInMatchPanels& panels) : m_panels(panels) {}

const char* CStageGameBroadcast::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Game/gui_layout_game_broadcast.xml";
  return m_strPath.c_str();
}

void CStageGameBroadcast::Init() {
  CStage::Init();
  CWidget(GetName()).SetAlwaysOnTop(true);
}

int32_t CStageGameBroadcast::GameType() const {
  const CMatchSetup* s = m_panels.Host().MatchSetup();
  return s ? s->gameType : 0;
}

void CStageGameBroadcast::LoadAchievements() {
  const CMatchSetup* setup = m_panels.Host().MatchSetup();
  const int32_t type = GameType();
  if (NoAchievements(type)) return;
  int32_t players = setup ? setup->PlayerCount() : 0;
  // The adjusted count serves only to match a row's vs_mode. With type 17 and six players it
  // becomes 4, which fits rows whose vs_mode is 3, as Load compares vs_mode + 1.
  players -= type == 16 ? 1 : (type == 17 || type == 18) ? 2 : 0;
  m_achieveTables.Load(GuiServices().GetResourceRoot(), setup != nullptr, setup ? setup->mapId : 0, type, players);
}

// Keeps only the rows that fit the match, so later lookups need not test map, mode or player count
// again. A file that does not parse leaves its table without new entries, and then there is simply
// nothing to find.
void SAchievementTables::Load(const std::string& root, bool hasMap, int32_t mapId, int32_t type, int32_t players) {
  BREL_CXmlElemList doc;
  if (doc.ParseFile((root + "/Export/AchieveBasic.xml").c_str())) {
    BREL_CXmlElemList rows;
    doc.GetChildElemList("AchieveBasic", "AchieveBasic", rows);
    for (int i = 0; i < rows.GetElemNum(); ++i) {
      BREL_CXmlElem e;
      if (!rows.GetElem(i, e)) continue;
      const int32_t kind = Int(e, "type");
      // The kind is used below as an index into byKind, so a row outside 0 to 5 has to be dropped
      // here. It also means the switch's default case is kind 5 alone.
      if (kind < 0 || kind > 5) continue;
      const int32_t map = Int(e, "map_id"), mode = Int(e, "game_mode"), vs = Int(e, "vs_mode");
      // A zero in map_id, game_mode or vs_mode means the row fits any. A row tied to a map is
      // dropped when the match has no set-up.
      if (map != 0 && (!hasMap || map != mapId)) continue;
      if (mode != 0 && mode != type) continue;
      if (vs != 0 && vs + 1 != players) continue;
      SAchievement a;
      a.value = Int(e, "value");
      a.calcType = Int(e, "calc_type") != 0;
      a.relation = Int(e, "rela_type");
      // The attribute names count from 1 and are spelled "bouns_id" in the lookup; changing the
      // spelling here alone would make the bonuses unreadable.
      for (int b = 0; b < 5; ++b) a.bonus[b] = Int(e, ("bouns_id" + std::to_string(b + 1)).c_str());
      switch (kind) {
        case 0:
          if (a.relation != 0) {
            a.background = "set:broadcast_01 image:bg_0";
          } else if (a.value == 3) {
            a.background = "set:broadcast_07 image:bg_0";
            // A special entry has its own background, and ShowAchievement leaves its figure blank.
            a.special = true;
          } else {
            a.background = "set:broadcast_02 image:bg_1";
          }
          break;
        case 1: a.background = a.relation != 0 ? "set:broadcast_14 image:bg_0" : "set:broadcast_05 image:bg_0"; break;
        case 2: a.background = "set:broadcast_10 image:bg_0"; break;
        case 3: a.background = "set:broadcast_11 image:bg_0"; break;
        case 4: a.background = "set:broadcast_12 image:bg_0"; break;
        default: a.background = "set:broadcast_13 image:bg_0"; break;
      }
      byKind[kind].emplace(Int(e, "id"), a);  // the first of an id stays
    }
  }
  BREL_CXmlElemList bonusDoc;
  if (bonusDoc.ParseFile((root + "/Export/AchieveBonus.xml").c_str())) {
    BREL_CXmlElemList rows;
    bonusDoc.GetChildElemList("AchieveBonus", "AchieveBonus", rows);
    for (int i = 0; i < rows.GetElemNum(); ++i) {
      BREL_CXmlElem e;
      // Maps a bonus id to the notice kind that ShowAchievement queues. The first row of an id
      // stays, so loading the file again for another match changes nothing.
      if (rows.GetElem(i, e)) bonus.emplace(Int(e, "id"), Int(e, "type"));
    }
  }
}

void CStageGameBroadcast::SetState(int state) {
  CStage::SetState(state);
  m_goals.clear();
  m_achievements.clear();
  m_notices.clear();
  // The basic tables depend on the map, the type and the player count, so rows of the last match
  // must go before the new ones are loaded.
  for (auto& t : m_achieveTables.byKind) t.clear();
  LoadAchievements();
  m_pairPending = false;
  m_leftOrder = true;
  // State 5 goes with the parked positions set below; a machine in state 5 expects its plates to
  // be outside already.
  for (int& s : m_state) s = 5;
  for (const char* w : kRightWidgets) m_widgets.Get(w).SetXPosition(kRightOut);
  m_widgets.Get(kTop).SetXPosition(kLeftOut);
  m_widgets.Get(kBottom).SetXPosition(kLeftOut);
  m_widgets.Get(kNoticePanel).SetYPosition(kNoticeOut);
  // Counting starts at the present frame, so frames run before this point do not move the plates.
  m_seenFrame = m_panels.Host().MatchFrame();
}

// Appends one goal and returns the queue's length. Names, teams and totals are copied into the
// entry now, so showing it later needs no player lookup. A slot found in neither map leaves the
// entry's default name and team.
size_t CStageGameBroadcast::AddGoalBroadcast(int32_t goals, int32_t assists, int32_t scorerSlot, int32_t assisterSlot,
                                            bool ownGoal) {
  SGoalBroadcast r;
  r.goals = goals;
  r.assists = assists;
  r.ownGoal = ownGoal;
  // People's records, then the computer players'. Only a person has a
  // career: a computer player's total stays 0, which leaves the small
  // figure blank rather than repeating this match's count beside it.
  const CMatchSetup* s = m_panels.Host().MatchSetup();
  const MatchPlayerMap* computers = m_panels.Host().ComputerPlayers();
  // Looks among the people first, then among the computer players, and reports through person
  // which of them it was. Either source may be missing.
  const auto find = [&](int32_t slot, bool& person) -> const SMatchPlayerInfo* {
    person = false;
    if (s)
      if (auto it = s->players.find(slot); it != s->players.end()) return person = true, &it->second;
    if (computers)
      if (auto it = computers->find(slot); it != computers->end()) return &it->second;
    return nullptr;
  };
  bool person = false;
  if (const SMatchPlayerInfo* scorer = find(scorerSlot, person)) {
    r.scorer = scorer->character.Name();
    r.scorerTeam = scorer->team;
    // The record's counter and this match's goals are added: 40 in the counter and 2 goals give
    // 42.
    if (person) r.scorerTotal = goals + scorer->character.Counter(3);
  }
  // This call overwrites person, so the scorer's total has to be settled before it.
  if (const SMatchPlayerInfo* assister = find(assisterSlot, person)) {
    r.assister = assister->character.Name();
    r.assisterTeam = assister->team;
    if (person) r.assisterTotal = assists + assister->character.Counter(4);
  }
  BREL_Print("goal broadcast: %s%s, goals %d (total %d), assist %s, assists %d (total %d)\n",
             yb::Utf16ToUtf8(r.scorer).c_str(), ownGoal ? " (own goal)" : "", r.goals, r.scorerTotal,
             yb::Utf16ToUtf8(r.assister).c_str(), r.assists, r.assisterTotal);
  m_goals.push_back(r);
  return m_goals.size();
}

// Compares a new count of the player's with the achievement tables and queues what it reaches.
// Other characters' counts are ignored, and the range test on kind protects the table index below.
void CStageGameBroadcast::OnPlayerStat(int kind, int32_t n, int32_t characterId) {
  IInMatchHost& h = m_panels.Host();
  if (characterId != h.CurrentCharacterNumber() || kind < 0 || kind > 5) return;
  // Kinds 3 and 4 change places: a count of kind 3 is looked up in table 4 and the reverse.
  static constexpr int kTable[6] = {0, 1, 2, 4, 3, 5};
  const auto& table = m_achieveTables.byKind[kTable[kind]];
  int32_t ids[2] = {0, 0};
  int found = 0;
  if (kind <= 1) {
    // Kinds 0 and 1 can reach two goals at once, one for this match and one for the career. With n
    // = 3 and a career counter of 97, a row of relation 0 and value 3 and a row of relation 1 and
    // value 100 both match and are shown as a pair.
    const int32_t career = n + h.CareerCounter(kind == 0 ? 8 : 9);
    bool plain = false, total = false;
    for (const auto& [id, a] : table) {
      if (found == 2) break;
      if (!plain && a.relation == 0 && a.value == n) {
        plain = true;
        ids[found++] = id;
      } else if (!total && a.relation == 1 && a.value == career) {
        total = true;
        ids[found++] = id;
      }
    }
  } else {
    // The other kinds compare the match count alone and take at most two rows, whatever their
    // relation.
    for (const auto& [id, a] : table)
      if (found < 2 && a.value == n) ids[found++] = id;
  }
  if (found > 0) {
    // With a single match the second id stays 0, and that zero is how the left plates tell a
    // single from a pair.
    m_achievements.emplace_back(ids[0], ids[1]);
    h.NoteNewAchievement();
  }
}

// Searches the tables from kind 0 upwards, so an id present in two kinds gives the lower one. The
// pointer is good only until SetState clears the tables.
const SAchievement* CStageGameBroadcast::FindAchievement(int32_t id) const {
  for (const auto& t : m_achieveTables.byKind) {
    auto it = t.find(id);
    if (it != t.end()) return &it->second;
  }
  return nullptr;
}

// Style 0 draws one or two big digits and hides them for any value outside 1 to 99. Styles 1 and 2
// fill eight digit widgets from the units upwards.
void CStageGameBroadcast::SetNumber(const std::string& s, int32_t v, int style) {
  if (style == 0) {
    CWidget one("gui_numbig_" + s), ones("gui_numbig_" + s + "_0"), tens("gui_numbig_" + s + "_1");
    const auto image = [](int d) { return "set:broadcast_04 image:numbig_" + std::to_string(d); };
    // One digit has a widget of its own and two digits use another pair: 7 shows only the first,
    // 37 shows 7 in ones and 3 in tens.
    one.SetVisible(v >= 1 && v <= 9);
    ones.SetVisible(v >= 10 && v <= 99);
    tens.SetVisible(v >= 10 && v <= 99);
    if (v >= 1 && v <= 9) one.SetProperty("Image", image(v).c_str());
    if (v >= 10 && v <= 99) {
      ones.SetProperty("Image", image(v % 10).c_str());
      tens.SetProperty("Image", image(v / 10).c_str());
    }
    return;
  }
  const std::string prefix = style == 1 ? "gui_numsmall_" : "gui_num_";
  const std::string set = style == 1 ? "set:broadcast_04 image:numsmall_" : "set:broadcast_09 image:num_";
  int32_t rest = v < 0 ? 0 : v;
  for (int i = 0; i < 8; ++i) {
    CWidget w(prefix + s + "_" + std::to_string(i));
    // Unused places get the default image. For 305 the widgets 0, 1 and 2 show 5, 0 and 3, and the
    // remaining five are blank; a value of 0 or less blanks all eight.
    if (v <= 0 || (rest == 0 && i > 0)) {
      w.SetProperty("Image", "set:Default image:image");
    } else {
      w.SetProperty("Image", (set + std::to_string(rest % 10)).c_str());
    }
    rest /= 10;
  }
}

void CStageGameBroadcast::ShowGoalPanel(const SGoalBroadcast& r) {
  CWidget("gui_player_rt").SetTextW(r.scorer);
  CWidget("gui_player_rt").SetProperty("TextColour", BroadcastTeamColour(r.scorerTeam));
  CWidget("gui_player_rb").SetTextW(r.assister);
  CWidget("gui_player_rb").SetProperty("TextColour", BroadcastTeamColour(r.assisterTeam));
  const bool blank = NoAchievements(GameType());
  CWidget("game_broadcast_right_top_special").SetVisible(r.ownGoal);
  CWidget("game_broadcast_right_top").SetVisible(!r.ownGoal);
  // An own goal has only the special plate: no figures are set, and the assist plates are hidden,
  // as the last goal may have left them visible.
  if (r.ownGoal) {
    CWidget("game_broadcast_right_bottom").SetVisible(false);
    CWidget("game_broadcast_right_bottom_common").SetVisible(false);
    return;
  }
  SetNumber("rt", r.goals, 0);
  // A total of 0 is drawn as blanks, not as a zero.
  SetNumber("rt", blank ? 0 : r.scorerTotal, 1);
  const bool assist = r.assists != 0;
  CWidget("game_broadcast_right_bottom").SetVisible(assist);
  CWidget("game_broadcast_right_bottom_common").SetVisible(assist);
  if (assist) {
    SetNumber("rb", r.assists, 0);
    SetNumber("rb", blank ? 0 : r.assisterTotal, 1);
  }
}

void CStageGameBroadcast::ShowAchievement(bool top, int32_t id) {
  const char* panel = top ? kTop : kBottom;
  const std::string suffix = top ? "lt" : "lb";
  const SAchievement* a = FindAchievement(id);
  // An unknown id or a value of 0 hides the plate, but the state machine still runs its full
  // course.
  if (!a || a->value == 0) {
    CWidget(panel).SetVisible(false);
    return;
  }
  CWidget(panel).SetVisible(true);
  // Notices are queued when the achievement is shown, not when it is reached, so they come up
  // together with their plate.
  for (int32_t b : a->bonus) {
    auto it = b != 0 ? m_achieveTables.bonus.find(b) : m_achieveTables.bonus.end();
    if (it != m_achieveTables.bonus.end()) m_notices.push_back(it->second);
  }
  CWidget("gui_player_" + suffix).SetTextW(m_panels.Host().CurrentCharacterName());
  CWidget("gui_bg_" + suffix).SetProperty("Image", a->background.c_str());
  const int32_t shown = a->special ? 0 : a->value;
  // Relation 1 uses the eight-digit figure, the rest the big one. The plate is used again and
  // again, so the other figure is cleared each time.
  if (a->relation == 1) {
    SetNumber(suffix, 0, 0);
    SetNumber(suffix, shown, 2);
  } else {
    SetNumber(suffix, 0, 2);
    SetNumber(suffix, shown, 0);
  }
}

// A kind outside 1 to 3 leaves all three pictures hidden.
void CStageGameBroadcast::ShowNewNotice(int kind) {
  CWidget("gui_new_star").SetVisible(kind == 1);
  CWidget("gui_new_item").SetVisible(kind == 2);
  CWidget("gui_new_emblem").SetVisible(kind == 3);
}

float CStageGameBroadcast::X(const char* w) { return m_widgets.Get(w).GetPosition().x; }

void CStageGameBroadcast::MoveX(const char* w, float dx) {
  CWidget& widget = m_widgets.Get(w);
  widget.SetXPosition(widget.GetPosition().x + dx);
}

void CStageGameBroadcast::UpdateRight() {
  int& s = m_state[kRight];
  const float x = X(kRightWidgets[0]);
  const auto move = [&](float dx) {
    for (const char* w : kRightWidgets) MoveX(w, dx);
  };
  // Gone, the panels stand wholly past the edge: seven steps of 0.04 add
  // up to a little over 0.28, and the last step's test would leave them
  // there, a sliver of the plate cut at the window's right edge.
  const auto gone = [&] {
    s = 5;
    for (const char* w : kRightWidgets) m_widgets.Get(w).SetXPosition(kRightOut);
  };
  switch (s) {
    case 0:
      // From 0.32 eight calls bring the plates to about 0; the ninth sees the next step pass the
      // edge, sets exactly 0 and so drops the rounding drift.
      if (x - kStep < -kSlack) {
        s = 2;
        for (const char* w : kRightWidgets) m_widgets.Get(w).SetXPosition(0.0f);
      } else {
        move(-kStep);
      }
      break;
    case 2:
      // The edge test comes first because this state also covers the way out: once the 90 frames
      // are used up, each call moves one step until the edge is passed. A waiting goal cuts the
      // rest of the countdown short.
      if (x + kStep > kRightOut + kSlack) gone();
      else if (!m_goals.empty()) s = 4;
      else if (m_countdown[0] > 0) --m_countdown[0];
      else move(kStep);
      break;
    case 4:
      if (x + kStep > kRightOut + kSlack) gone(); else move(kStep);
      break;
    case 5:
      if (!m_goals.empty()) {
        s = 0;
        m_panels.Host().PlayNoticeSound();
        // The texts change only while the plates are outside. The entry is passed by reference, so
        // it may be popped only after this call.
        ShowGoalPanel(m_goals.front());
        m_countdown[0] = 90;
        m_goals.pop_front();
      }
      break;
    default: break;
  }
}

void CStageGameBroadcast::UpdateSingleLeft(bool top) {
  int& s = m_state[top ? kLeftTop : kLeftBottom];
  const int other = m_state[top ? kLeftBottom : kLeftTop];
  int32_t& countdown = m_countdown[top ? 1 : 2];
  const char* panel = top ? kTop : kBottom;
  // A waiting pair needs both left plates, so one that is already out takes nothing more. A plate
  // still in view goes on with its way out.
  if (m_pairPending && s == 5) return;
  const float x = X(panel);
  const bool frontIsPair = !m_achievements.empty() && m_achievements.front().second != 0;
  switch (s) {
    case 0:
      if (x + kStep > kSlack) {
        s = 2;
        m_widgets.Get(panel).SetXPosition(0.0f);
      } else {
        MoveX(panel, kStep);
      }
      break;
    case 2:
      if (x - kStep < kLeftOut - kSlack) {
        s = 5;
        m_widgets.Get(panel).SetXPosition(kLeftOut);
        if (top) m_leftOrder = true;
      } else if (!m_achievements.empty() && (other == 0 || other == 2 || frontIsPair)) {
        s = 4;
      } else if (countdown > 0) {
        --countdown;
      } else {
        MoveX(panel, -kStep);
      }
      break;
    case 4:
      if (x - kStep < kLeftOut - kSlack) {
        s = 5;
        m_widgets.Get(panel).SetXPosition(kLeftOut);
        if (top) m_leftOrder = true;
      } else {
        MoveX(panel, -kStep);
      }
      break;
    case 5:
      if (m_achievements.empty()) break;
      if (frontIsPair) {
        // The pair stays at the front of the queue; UpdatePair takes it once both plates are out.
        m_pairPending = true;
        break;
      }
      ShowAchievement(top, m_achievements.front().first);
      m_achievements.pop_front();
      s = 0;
      m_panels.Host().PlayNoticeSound();
      countdown = 90;
      // The other plate now goes first. With two singles waiting and both plates out, the top
      // takes the first and the bottom the second within the same step.
      m_leftOrder = !top;
      break;
    default: break;
  }
}

// Drives both left plates as one, reading the top plate's position for the two. It may share the
// top plate's countdown because the single machines rest while a pair is pending.
void CStageGameBroadcast::UpdatePair() {
  if (!m_pairPending) return;
  int& s = m_state[kLeftPair];
  const float x = X(kTop);
  const auto both = [&](float dx) {
    MoveX(kTop, dx);
    MoveX(kBottom, dx);
  };
  switch (s) {
    case 0:
      if (x + kStep > kSlack) {
        s = 2;
        for (const char* w : {kTop, kBottom}) m_widgets.Get(w).SetXPosition(0.0f);
      } else {
        both(kStep);
      }
      break;
    case 2:
      if (x - kStep < kLeftOut - kSlack) {
        s = 5;
        for (const char* w : {kTop, kBottom}) m_widgets.Get(w).SetXPosition(kLeftOut);
        // Cleared only when both plates are parked again, which gives them back to the single
        // machines.
        m_pairPending = false;
      } else if (!m_achievements.empty()) {
        s = 4;
      } else if (m_countdown[1] > 0) {
        --m_countdown[1];
      } else {
        both(-kStep);
      }
      break;
    case 4:
      if (x - kStep < kLeftOut - kSlack) {
        s = 5;
        for (const char* w : {kTop, kBottom}) m_widgets.Get(w).SetXPosition(kLeftOut);
        m_pairPending = false;
      } else {
        both(-kStep);
      }
      break;
    case 5:
      // The front entry is still the pair here, since the single machines take nothing while
      // m_pairPending is set.
      if (m_state[kLeftTop] == 5 && m_state[kLeftBottom] == 5 && !m_achievements.empty()) {
        ShowAchievement(true, m_achievements.front().first);
        ShowAchievement(false, m_achievements.front().second);
        m_achievements.pop_front();
        s = 0;
        m_panels.Host().PlayNoticeSound();
        m_leftOrder = true;
        m_countdown[1] = 90;
      }
      break;
    default: break;
  }
}

void CStageGameBroadcast::UpdateNotice() {
  int& s = m_state[kNotice];
  CWidget& panel = m_widgets.Get(kNoticePanel);
  const float y = panel.GetPosition().y;
  switch (s) {
    case 0:
      if (y < kNoticeIn) s = 2; else panel.SetYPosition(y - kNoticeStep);
      break;
    case 2:
      // The same pattern as the goal plates: standing, counting down and drifting out share this
      // state, and a waiting notice ends it early.
      if (y + kNoticeStep > kNoticeOut + kSlack) {
        s = 5;
        panel.SetYPosition(kNoticeOut);
      } else if (!m_notices.empty()) s = 4;
      else if (m_countdown[3] > 0) --m_countdown[3];
      else panel.SetYPosition(y + kNoticeStep);
      break;
    case 4:
      if (y + kNoticeStep > kNoticeOut + kSlack) {
        s = 5;
        panel.SetYPosition(kNoticeOut);
      } else {
        panel.SetYPosition(y + kNoticeStep);
      }
      break;
    case 5:
      if (!m_notices.empty()) {
        ShowNewNotice(m_notices.front());
        m_notices.pop_front();
        s = 0;
        m_panels.Host().PlayNoticeSound();
        m_countdown[3] = 90;
      }
      break;
    default: break;
  }
}

void CStageGameBroadcast::Update() {
  // The panels go by the match's frames, not the screen's: a drawn frame
  // may run no match step or several (a loaded client), and a rolled-back
  // step comes again without moving them twice.
  const uint32_t now = m_panels.Host().MatchFrame();
  // With 100 seen, frame 103 gives three steps and a roll-back to 98 gives none until 100 is
  // passed again. Frames beyond kMostSteps are dropped, not made up later.
  const uint32_t steps = now > m_seenFrame ? std::min(now - m_seenFrame, kMostSteps) : 0;
  // Noted before the test of m_enabled, so frames that pass while the plates are disabled are not
  // run through afterwards.
  if (now > m_seenFrame) m_seenFrame = now;
  if (!m_enabled) return;
  for (uint32_t i = 0; i < steps; ++i) Step();
}

// The singles run before the pair, so a pair found at the front can start in the same step if both
// plates are out. The notices come last and can likewise start in the step that queued them.
void CStageGameBroadcast::Step() {
  UpdateRight();
  if (m_leftOrder) {
    UpdateSingleLeft(true);
    UpdateSingleLeft(false);
  } else {
    UpdateSingleLeft(false);
    UpdateSingleLeft(true);
  }
  UpdatePair();
  UpdateNotice();
}
