/*
 * Fills the status screen from the character record that the front client supplies: level,
 * emblems, statistics, grades, abilities and a self comment. SetState runs Refresh, where
 * LoadCharacter must come before PaintPanels, because painting reads the character pointer, the
 * ability rows and the mode set there. Button handlers change flags or the chosen star, and
 * ApplyMode and UpdateStarChart turn that state into visible widgets. The charts and the model
 * hang in the scene but are held by this stage, so ReleaseScene takes them out on every closing
 * path. The simple or complex choice is kept per character through ReadInfo and WriteInfo.
 */
#include "gui/front/StageStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelNode.h"
#include "data/AccountData.h"
#include "data/DataTextOps.h"
#include "data/ItemRecord.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/FrontClient.h"
#include "gui/GUISystem.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiServices.h"
#include "gui/front/PolygonChartNode.h"
#include "gui/StageModel.h"
#include "gui/WidgetArgs.h"

namespace {

using BRELGUIX::CWidget;
using widget_args::Args;
using widget_args::Left;
using widget_args::UserData;
using L = SLevelupTable;
using namespace profile;

// The stage flag that CloseStatus clears before it has the stages refreshed.
constexpr int kSlot = 17;
// Compared with the current stage: in the room the quest button is hidden, and closing turns the
// room's auto ready back on.
constexpr int kRoomSlot = 4;
// Tested by OnClose in the GUI's flags to tell whether this screen is open.
constexpr uint32_t kStatusBit = 0x20;
constexpr int kTextProhibited = 2500;
// Caps two things: the character level, for the progress bar and the next emblem, and the ability
// level, which is read from the level table at index level - 1 and so goes no higher than 49.
constexpr int kMaxLevel = 50;
constexpr int kChartSize = 110;
// The chart's centre from the view's top-left corner: the gap between the
// emblems and the ability rows.
constexpr float kChartX = 376.0f, kChartY = -139.0f;
// Turns pixels into layout units across the width: 206 pixels * 0.00125 = 0.2575, the width of a
// full bar.
constexpr float kPxX = 0.00125f;

// Per row: attribute index, item kind, skill, level-table column.
struct SRow {
  // The attribute is an offset into the record's attribute bytes, the kind is matched against what
  // ItemAttribute reports, and the column picks the list in the level table.
  int attribute, kind, skill, column;
};
// The order matters: rows go in pairs, upper then lower, and SGroupLook::upper names the first of
// a pair. The club bonus bytes are also read by row number, so moving a row here changes which
// bonus it gets.
const SRow kRowTable[CStageStatus::kRows] = {
    {2, 2, 9003, L::KICKPOWER},    {10, 10, 9003, L::FURYINC},    {1, 1, 9002, L::STARPOINTUP},
    {3, 3, 9002, L::KICKPREISION}, {6, 6, 9004, L::RUNNINGSPEED}, {4, 4, 9004, L::DRIBBLESPEED},
    {5, 5, 9005, L::KEEPING},      {7, 7, 9005, L::BALANCE}};

// The four groups: word, level marker, upper row, points counter, the
// level table's points per level.
struct SGroupLook {
  // The middle part of the widget names, as in "gui_heart_lv_bar".
  const char* word;
  const char* marker;
  // Row of the group's first ability; the second is at upper + 1. The first one's base value is
  // also shown as the group's level.
  int upper;
  // Offset in the record of a 4-byte counter, hence the steps of 4 between the groups.
  size_t points;
  const int32_t* (*requirement)(const L&);
};
const SGroupLook kGroupLooks[4] = {
    {"heart", "max_1", 0, kGroupPoints, [](const L& t) { return t.heart; }},
    {"brain", "max_2", 2, kGroupPoints + 4, [](const L& t) { return t.brain; }},
    {"leg", "max_3", 4, kGroupPoints + 8, [](const L& t) { return t.leg; }},
    {"foot", "max_4", 6, kGroupPoints + 12, [](const L& t) { return t.foot; }}};
// The charts' axis order: brain, leg, foot, heart.
constexpr int kChartGroups[4] = {1, 2, 3, 0};

std::string Printf(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}
std::string Printf(const char* format, long long v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}
void Text(const std::string& name, const std::string& text) { CWidget(name).SetText(text.c_str()); }

// Reads a fixed-size text field that may lack a terminator: the search stays within the given
// size, and without a zero byte the whole field is taken.
std::string FieldText8(const uint8_t* at, size_t bytes) {
  const void* end = std::memchr(at, 0, bytes);
  return std::string(reinterpret_cast<const char*>(at), end ? static_cast<const uint8_t*>(end) - at : bytes);
}

// "set:<icon> image:<icon>" of an item, or false when it or its set is missing.
bool ItemImage(int32_t itemId, std::string& image) {
  // The icon's set and image share one name, so a set "hat" gives "set:hat image:hat". The tests
  // run in order: an icon is loaded just for an id that is not zero and has an item. On false the
  // output string is left as it was.
  std::string set;
  if (itemId == 0 || !FrontClient()->Item(itemId) || !FrontClient()->LoadItemIcon(itemId, set)) return false;
  image = "set:" + set + " image:" + set;
  return true;
}

// Falls back to the default picture, so a widget painted earlier does not keep an old emblem when
// its slot is now empty.
void ShowEmblem(const std::string& widget, int32_t itemId) {
  std::string image;
  CWidget(widget).SetProperty("Image", ItemImage(itemId, image) ? image.c_str() : "set:Default image:image");
}

}  // namespace

// Picks the picture by range: 0 and below, 1 to 30, 31 to 69, 70 to 99, then 100 and above. The
// tests rely on their order, and values outside 0 to 100 still get a picture.
const char* MannerImage(int32_t manner) {
  if (manner <= 0) return "set:actioncoach_03  image:manner_verybad";
  if (manner <= 30) return "set:actioncoach_03  image:manner_bad";
  if (manner < 70) return "set:actioncoach_03  image:manner_normal";
  if (manner < 100) return "set:actioncoach_03  image:manner_good";
  return "set:actioncoach_03  image:manner_great";
}

CStageStatus::CStageStatus() {
  using H = bool (CStageStatus::*)(const BRELGUI::CEventArgs&);
  static const std::pair<const char*, H> kHandlers[] = {
      {"ModeChange", &CStageStatus::OnModeChange},    {"Close", &CStageStatus::OnCloseKey},
      {"Edit", &CStageStatus::OnEdit},                {"Change", &CStageStatus::OnChange},
      {"EditComfirm", &CStageStatus::OnEditConfirm},  {"EditCencal", &CStageStatus::OnEditCancel},
      {"IMEOn", &CStageStatus::OnImeOn},              {"IMEOff", &CStageStatus::OnImeOff},
      {"GotoQuest", &CStageStatus::OnGotoQuest}};
  // RegisterHandler is given pointers to elements of this vector. Without the reserve, growth
  // would move the elements and leave the earlier pointers dangling; the same goes for adding more
  // elements later.
  m_fns.reserve(std::size(kHandlers));
  for (const auto& [key, handler] : kHandlers) {
    m_fns.emplace_back(this, handler);
    RegisterHandler(key, &m_fns.back());
  }
}

CStageStatus::~CStageStatus() { ReleaseScene(); }

// The returned pointer belongs to m_strPath, so it holds until that string is changed or the stage
// is destroyed.
const char* CStageStatus::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_status.xml";
  return m_strPath.c_str();
}

// A percentage cut, not rounded, to one decimal: 2 of 3 gives 2000 / 3 = 666, then 66.6. The
// 64-bit product keeps large 32-bit counts from overflowing, and a total of zero gives 0.
float CStageStatus::Share(uint64_t n, uint64_t total) {
  return total == 0 ? 0.0f : static_cast<float>(n * 1000 / total) * 0.1f;
}

float CStageStatus::PerGame(uint32_t count, uint32_t games) {
  if (games == 0) return 0.0f;
  const float v = static_cast<float>(count) / static_cast<float>(games);
  // Two decimals are printed, so a small but real count is lifted to 0.01 instead of showing as
  // 0.00: 1 goal in 200 games is 0.005 and shows 0.01.
  if (v <= 0.01f) return count != 0 ? 0.01f : 0.0f;
  return v;
}

float CStageStatus::LevelProgress(int level, int32_t exp, int32_t low, int32_t high) {
  // The top level has no next one to fill towards, and an empty range would divide by zero; both
  // show a full bar.
  if (level >= kMaxLevel || high <= low) return 1.0f;
  // With experience 150 in a range from 100 to 300 this is 50 / 200 = 0.25. The subtractions are
  // done in 64 bits so that extreme values cannot overflow.
  const float p = static_cast<float>(static_cast<int64_t>(exp) - low) / static_cast<float>(static_cast<int64_t>(high) - low);
  return std::clamp(p, 0.0f, 1.0f);
}

void CStageStatus::SetState(int state) {
  CStage::SetState(state);
  Refresh();
}

void CStageStatus::Refresh() {
  LoadCharacter();
  PaintPanels();
}

// Takes the current character anew and resets the screen's state. The pointer may be null, and the
// methods that use it test for that.
void CStageStatus::LoadCharacter() {
  m_pCharacter = FrontClient()->Character();
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_friendlist", true);
  ComputeAttributes();
  const std::string key = m_pCharacter ? std::to_string(m_pCharacter->GetCharacterId()) : "0";
  // The same section and key that CloseStatus writes. A character without a saved choice gets the
  // simple panel.
  const std::string mode = FrontClient()->ReadInfo("Status", key, "false");
  m_bComplex = mode == "true" || mode == "1";
  m_bEditing = false;
  // Making the shown star differ from the selected one forces UpdateStarChart to draw again, which
  // is needed after ReleaseScene has deleted the chart.
  m_nShownStar = 0;
  m_nSelectedStar = 1;
}

// Builds the rows from zero, so a repeated call does not add bonuses twice: base from the record,
// bonus from items, skills and club, and last the value looked up from their sum. Without a
// character the rows stay zero.
void CStageStatus::ComputeAttributes() {
  m_rows = {};
  const SCharacterRecord* c = m_pCharacter;
  if (!c) return;
  const uint8_t* d = c->m_aData;
  for (int r = 0; r < kRows; ++r) m_rows[static_cast<size_t>(r)].base = d[kAttributes + kRowTable[r].attribute];
  // One item attribute may raise several rows, as all rows of the same kind receive it.
  auto addKind = [&](int32_t kind, int32_t value) {
    for (int r = 0; r < kRows; ++r)
      if (kRowTable[r].kind == kind) m_rows[static_cast<size_t>(r)].bonus += static_cast<uint32_t>(value);
  };
  // Items: an item worn in several slots counts once.
  uint32_t seen[13] = {};
  // The search covers the slots before this one, so the item's own entry does not count as a
  // duplicate. Empty slots and ids not in the inventory add nothing.
  for (size_t slot = 0; slot < 13; ++slot) {
    const uint32_t id = U32(d, kEquipped + 4 * slot);
    seen[slot] = id;
    if (id == 0 || std::find(seen, seen + slot, id) != seen + slot) continue;
    auto it = c->m_mapInventory.find(id);
    if (it == c->m_mapInventory.end()) continue;
    for (uint16_t attribute : it->second.m_setAttributes) {
      int32_t kind = 0, value = 0;
      if (FrontClient()->ItemAttribute(attribute, kind, value)) addKind(kind, value);
    }
  }
  // A skill found in a slot gives 3 points to both rows that name it in kRowTable: 9003 raises
  // rows 0 and 1. Unlike items, a skill present in two slots counts twice.
  for (size_t i = 0; i < 16; ++i) {
    const uint16_t skill = yb::LoadLE<uint16_t>(d + kSkills + 2 * i);
    for (int r = 0; r < kRows; ++r)
      if (kRowTable[r].skill == skill) m_rows[static_cast<size_t>(r)].bonus += 3;
  }
  // Needs both a club and an expiry value above 1.0. The bonus bytes are indexed by row, not by
  // attribute.
  if (I32(d, kClubId) != -1 && yb::LoadLE<double>(d + kClubBonusExpiry) > 1.0)
    for (int r = 0; r < kRows; ++r) m_rows[static_cast<size_t>(r)].bonus += d[kClubBonus + r];
  const L& table = FrontClient()->Levelup();
  for (int r = 0; r < kRows; ++r) {
    SAbility& a = m_rows[static_cast<size_t>(r)];
    // Base 8 and bonus 5 give level 13, read at index 12. A sum of 60 is cut to 50 and read at
    // index 49.
    const uint32_t level = std::min<uint32_t>(a.base + a.bonus, kMaxLevel);
    // Level 0 has no row in the table: no ability value.
    a.value = level == 0 ? 0 : table.attributes[kRowTable[r].column][level - 1].first;
  }
}

// Writes the whole screen from m_pCharacter and m_rows. Without a character it stops after the
// window is raised, so the widgets keep their former content.
void CStageStatus::PaintPanels() {
  // This shows all children, including those that must stay hidden, so ApplyMode and the quest
  // button lines have to come after it.
  SetWidgetChildrenVisible(GetName(), true);
  CWidget(GetName()).Rise();
  // OnModeChange reads these values back: 0 chooses the simple panel, anything else the complex
  // one.
  CWidget("gui_button_mode_simple").SetUserData(0);
  CWidget("gui_button_mode_complex").SetUserData(1);
  SCharacterRecord* c = m_pCharacter;
  if (!c) return;
  const uint8_t* d = c->m_aData;
  IFrontClient& client = *FrontClient();

  // Level and rank.
  const int32_t exp = I32(d, kExperience);
  const int level = client.Level(exp);
  int32_t low = 0, high = 0;
  client.ExpRange(level, low, high);
  CWidget("gui_status_bar").SetSize(LevelProgress(level, exp, low, high) * 0.1675f, 0.016666668f);
  const int32_t emblem = GetRankIconId(level);
  // The rank emblem is derived from experience and stored in slot 0 before ShowEmblem reads that
  // slot below.
  c->m_aEmblemSlots[0] = emblem;
  // At level 50 the next emblem is the present one.
  const int32_t next = GetRankIconId(level >= kMaxLevel ? kMaxLevel : level + 1);
  // An id without an item leaves picture and names as they are.
  auto rank = [&](int32_t id, const char* image, std::initializer_list<const char*> names) {
    const SItemRecord* item = client.Item(id);
    if (!item) return;
    std::string look;
    if (ItemImage(id, look)) CWidget(image).SetProperty("Image", look.c_str());
    for (const char* n : names) CWidget(n).SetText(item->Name.c_str());
  };
  rank(emblem, "gui_status_emblum_present", {"gui_level_now", "gui_name_emblem_name"});
  rank(next, "gui_status_emblum_next", {"gui_level_next"});
  ShowEmblem("gui_status_emblum0", c->m_aEmblemSlots[0]);
  ShowEmblem("gui_status_emblum1", c->m_aEmblemSlots[1]);
  ShowEmblem("gui_status_emblum3", c->m_aEmblemSlots[3]);
  // Slot 2 packs two item ids, 16 bits each: 0x00050007 shows item 5 in the first widget and item
  // 7 in the second. A zero half shows the default picture.
  const uint32_t pair = static_cast<uint32_t>(c->m_aEmblemSlots[2]);
  ShowEmblem("gui_status_emblum2", static_cast<int32_t>(pair >> 16));
  ShowEmblem("gui_status_emblum2_1", static_cast<int32_t>(pair & 0xFFFF));

  // Identity, manner, club.
  const std::u16string name = profile::Text16(d + kName, 64);
  CWidget("gui_name_player_name").SetTextW(name);
  CWidget("gui_name_player_name_shadow").SetTextW(name);
  const std::string birthday = FieldText8(d + kBirthday, 48);
  // Drops the first two characters: a text of ten shows its last eight, and one of two or fewer
  // shows nothing.
  Text("gui_birthday", birthday.size() > 2 ? birthday.substr(2) : std::string());
  Text("gui_disconnect", std::to_string(U32(d, kDisconnections)));
  CWidget("gui_edit").SetTextW(profile::Text16(d + kSelfComment, kSelfCommentBytes));
  CWidget("gui_manner").SetProperty("Image", MannerImage(I32(d, kManner)));
  m_pModel = stage_model::BuildUnder(*this, m_pModel, c, "status_player_node");
  if (m_pModel) m_pModel->SetRenderLayer(825);
  CWidget("gui_status_club_name").SetTextW(client.ClubName(I32(d, kClubId)));

  PaintStatistics(d);
  PaintGradeBar(d);
  PaintAbilities(d);

  CWidget("gui_button_change").SetEnabled(client.SuperStars().size() > 1);
  // Both limits are below the 32 characters the record's field can hold.
  BRELGUIX::CEditboxWidget("statue_self_comment_text").SetMaxTextLen(client.LanguageCode() == 2052 ? 13 : 23);
  const bool room = g_pGUISystem && g_pGUISystem->m_nCurrentStage == kRoomSlot;
  CWidget("gui_button_quest").SetVisible(!room);
  CWidget("gui_button_quest_bg").SetVisible(!room);
  ApplyMode();
  BREL_Print("status screen: %s panel shown\n", m_bComplex ? "complex" : "simple");
}

void CStageStatus::PaintStatistics(const uint8_t* d) {
  const uint32_t games = U32(d, kGames);
  Text("gui_total_games", std::to_string(games));
  // Fills a pair of widgets: the count in "_former" and its share of all games in "_later",
  // printed like "(33.3%)".
  auto share = [&](const char* stem, size_t at) {
    const uint32_t n = U32(d, at);
    Text(std::string(stem) + "_former", std::to_string(n));
    Text(std::string(stem) + "_later", Printf("(%3.1f%%)", static_cast<double>(Share(n, games))));
  };
  auto perGame = [&](const char* stem, size_t at) {
    const uint32_t n = U32(d, at);
    Text(std::string(stem) + "_former", std::to_string(n));
    Text(std::string(stem) + "_later", Printf("%2.2f", static_cast<double>(PerGame(n, games))));
  };
  share("gui_win_games", kWins);
  share("gui_lose_games", kLosses);
  share("gui_draw_games", kDraws);
  perGame("gui_goals_games", kGoals);
  perGame("gui_assists_games", kAssists);
  share("gui_best_attack_games", kBestAttacker);
  share("gui_best_assist_games", kBestAssistant);
  share("gui_best_defence_games", kBestDefender);
  share("gui_best_player_games", kBestPlayer);
  // The letters follow the order of the grade counters, 4 bytes apart, which PaintGradeBar relies
  // on too.
  const char* grades = "sabcd";
  for (size_t g = 0; g < 5; ++g) share((std::string("gui_sabcd_") + grades[g] + "_games").c_str(), kGrades + 4 * g);
  // The record as the panel reads it, so a log shows a count the server
  // left out (every game is won, lost or drawn).
  BREL_Print("status screen: %u games, %u won, %u lost, %u drawn\n", static_cast<unsigned>(games),
             static_cast<unsigned>(U32(d, kWins)), static_cast<unsigned>(U32(d, kLosses)),
             static_cast<unsigned>(U32(d, kDraws)));
}

// Draws five bars from one left edge, each long enough to cover its own grade and those to its
// left, so the visible parts read as segments of one bar.
void CStageStatus::PaintGradeBar(const uint8_t* d) {
  uint64_t counts[5], sum = 0;  // S, A, B, C, D
  for (size_t g = 0; g < 5; ++g) sum += counts[g] = U32(d, kGrades + 4 * g);
  float p[5];
  for (int g = 0; g < 4; ++g) p[g] = Share(counts[g], sum);
  // D takes what is left over, so the five add up to 100 although the other shares are cut to one
  // decimal. Without the test for zero, a character with no grades would show a full D.
  p[4] = sum == 0 ? 0.0f : 100.0f - p[3] - p[2] - p[1] - p[0];
  // From the left the segments read D, C, B, A, S; each bar reaches the
  // right end of its grade.
  const char* const kBars[5] = {"gui_kuang_s", "gui_kuang_a", "gui_kuang_b", "gui_kuang_c", "gui_kuang_d"};
  const char* const kLabels[5] = {"gui_sabcd_s", "gui_sabcd_a", "gui_sabcd_b", "gui_sabcd_c", "gui_sabcd_d"};
  for (int g = 0; g < 5; ++g) {
    float left = 0.0f, reach = 0.0f;
    // With shares S 10, A 20, B 30, C 40 and D 0, the B bar has left = 40 + 0 and reaches 70.
    for (int h = g + 1; h < 5; ++h) left += p[h];
    reach = left + p[g];
    CWidget(kBars[g]).SetSize(reach * 0.002575f, 0.043333333f);
    CWidget label(kLabels[g]);
    // A narrow segment has no room for its letter.
    label.SetVisible(p[g] > 15.0f);
    // Centres the letter in its segment at 2.06 pixels per percent. For the B above: 30 / 2 + 40 =
    // 55, then 55 * 2.06 + 538 = 651.3 pixels, or about 0.814.
    label.SetPosition(((p[g] / 2.0f + left) * 2.06f + 538.0f) * kPxX, 0.685f);
  }
}

// Needs m_rows from ComputeAttributes. Besides the texts and bars it gathers one chart value per
// group and builds a new chart.
void CStageStatus::PaintAbilities(const uint8_t* d) {
  const L& table = FrontClient()->Levelup();
  float chart[4];
  // The groups as the panel shows them, so a log shows what a quest paid.
  std::string shown;
  for (int g = 0; g < 4; ++g) {
    const SGroupLook& look = kGroupLooks[g];
    const SAbility& u = m_rows[static_cast<size_t>(look.upper)];
    const SAbility& w = m_rows[static_cast<size_t>(look.upper + 1)];
    const std::string stem = std::string("gui_") + look.word;
    Text(stem + "_reward_lv_former", Printf("%2d", static_cast<long long>(u.base)));
    char later[64];
    std::snprintf(later, sizeof later, "%2u(%3u%%)", u.bonus, u.value);
    Text(stem + "_reward_lv_later", later);
    Text(stem + "_reward_lv_former_lower", Printf("%2d", static_cast<long long>(w.base)));
    std::snprintf(later, sizeof later, "%2u(%3u%%)", w.bonus, w.value);
    Text(stem + "_reward_lv_later_lower", later);
    const uint32_t v = u.base;
    CWidget bar(stem + "_lv_bar");
    Text(stem + "_lv_l", Printf("%2d", static_cast<long long>(v)));
    shown += std::string(g ? "; " : "") + look.word + " level " + std::to_string(v);
    // This branch also guards the table: the requirement is read at index v, so levels above 9
    // must not get there.
    if (v > 9) {
      CWidget(look.marker).SetVisible(true);
      Text(stem + "_lv_number", "");
      bar.SetSize(0.2575f, 0.013333334f);
      shown += ", full";
    } else {
      CWidget(look.marker).SetVisible(false);
      // The level being worked towards, beside the present one.
      Text(stem + "_lv_s", Printf("%2d", static_cast<long long>(v + 1)));
      const int32_t points = I32(d, look.points);
      // The points needed to leave level v. For 30 of 120 points the bar is 30 * 206 / 120 = 51.5
      // pixels wide.
      const int32_t need = look.requirement(table)[v];
      Text(stem + "_lv_number", std::to_string(points) + "/" + std::to_string(need));
      shown += ", " + std::to_string(points) + "/" + std::to_string(need) + " points";
      // No requirement: the bar is full; never wider than full.
      const float px = need <= 0 ? 206.0f : std::clamp(static_cast<float>(points) * 206.0f / static_cast<float>(need), 0.0f, 206.0f);
      bar.SetSize(px * kPxX, 0.013333334f);
    }
    // Group level plus 5 plus half of both rows' bonuses, over 30: level 8 with bonuses 4 and 2
    // gives (8 + 5 + 3) / 30 = 0.53. The star chart uses the same 5 and 30, so the two can be
    // compared.
    chart[g] = (static_cast<float>(u.base) + 5.0f + static_cast<float>(u.bonus + w.bonus) * 0.5f) / 30.0f;
  }
  BREL_Print("status screen: %s\n", shown.c_str());
  float values[4];
  // Changes from the group order of kGroupLooks to the axis order of the chart; UpdateStarChart
  // lists its values in that same order.
  for (int k = 0; k < 4; ++k) values[k] = chart[kChartGroups[k]];
  if (m_pOwnChart) {
    // The node must leave its parent before it is deleted, or the scene would keep a dangling
    // child.
    if (BrelHierarchy* p = m_pOwnChart->GetParent()) p->RemoveChild(m_pOwnChart);
    delete m_pOwnChart;
  }
  m_pOwnChart = new CPolygonChartNode(values, kChartSize, "statue", "status_self.png", 4);
  m_pOwnChart->SetLook(825, m_pOwnChart->GetColor());
  m_pOwnChart->WTranslate(kChartX, kChartY, 0.0f);
  if (BrelNode* root = GetRootNode()) root->AddChild(m_pOwnChart);
}

// Makes the widgets match m_bComplex and m_bEditing. The mode button shown is the one that leads
// to the other panel.
void CStageStatus::ApplyMode() {
  CWidget("gui_status_normal").SetVisible(!m_bComplex);
  CWidget("gui_status_advance").SetVisible(m_bComplex);
  CWidget("gui_button_mode_simple").SetVisible(m_bComplex);
  CWidget("gui_button_mode_complex").SetVisible(!m_bComplex);
  CWidget("gui_statue_self_comment_msg").SetVisible(m_bEditing);
  UpdateStarChart();
}

void CStageStatus::UpdateStarChart() {
  if (m_nSelectedStar == m_nShownStar) return;
  // Noted before the lookup, so a number without a star is not searched again until the selection
  // changes.
  m_nShownStar = m_nSelectedStar;
  const auto& stars = FrontClient()->SuperStars();
  auto it = stars.find(m_nSelectedStar);
  if (it == stars.end()) return;
  const SSuperStar& s = it->second;
  CWidget("gui_change").SetText(s.name.c_str());
  float values[4];
  const int32_t order[4] = {s.brain, s.leg, s.foot, s.heart};
  for (int k = 0; k < 4; ++k) values[k] = (static_cast<float>(order[k]) + 5.0f) / 30.0f;
  // An existing chart gets new values and is rebuilt in place; a new node is made just for the
  // first star after a release.
  if (m_pStarChart) {
    m_pStarChart->SetValues(values, kChartSize, "star", "status_star.png", 4);
    m_pStarChart->BuildEntity();
    return;
  }
  m_pStarChart = new CPolygonChartNode(values, kChartSize, "star", "status_star.png", 4);
  if (BrelNode* root = GetRootNode()) root->AddChild(m_pStarChart);
  m_pStarChart->WTranslate(kChartX, kChartY, 0.0f);
  m_pStarChart->SetLook(824, BrelColor(1.0f, 1.0f, 1.0f, 0.5f));
}

// Stores the edited comment in the record, then either sends it and ends the edit, or leaves the
// editor open with a message.
void CStageStatus::ConfirmComment() {
  SCharacterRecord* c = m_pCharacter;
  if (!c) return;
  BRELGUIX::CEditboxWidget box("statue_self_comment_text");
  std::u16string comment = box.GetTextW();
  // The field holds 32 characters whatever the box allowed.
  if (comment.size() > kSelfCommentBytes / 2) comment.resize(kSelfCommentBytes / 2);
  // The filter takes the text by reference and may change it, so the record, the server and the
  // box get the text as it stands after this call.
  const bool clean = FrontClient()->FilterText(comment);
  // Clearing the field first keeps the tail of a longer old comment from showing behind a shorter
  // one. A comment of 32 characters fills the field without a terminator, so readers must pass its
  // size.
  std::memset(c->m_aData + kSelfComment, 0, kSelfCommentBytes);
  for (size_t i = 0; i < comment.size() && 2 * i + 1 < kSelfCommentBytes; ++i)
    yb::StoreLE<uint16_t>(c->m_aData + kSelfComment + 2 * i, comment[i]);
  if (clean) {
    FrontClient()->SendSelfComment(c->GetCharacterId(), comment);
    CWidget("gui_edit").SetTextW(comment);
    m_bEditing = false;
    return;
  }
  // A refused comment is not sent, and m_bEditing stays set so the player can change the text.
  box.SetTextW(comment);
  if (g_pGUISystem)
    g_pGUISystem->ShowMessageW(GuiServices().GetResString(kTextProhibited), GuiServices().GetMessageFont().c_str());
}

// May be called repeatedly: the chart pointers are set to null after deletion, and null charts are
// skipped. CloseStatus, OnClose and the destructor all rely on this.
void CStageStatus::ReleaseScene() {
  for (CPolygonChartNode** chart : {&m_pOwnChart, &m_pStarChart}) {
    if (!*chart) continue;
    if (BrelHierarchy* p = (*chart)->GetParent()) p->RemoveChild(*chart);
    delete *chart;
    *chart = nullptr;
  }
  stage_model::Delete(m_pModel);
}

// The player's way out: releases the scene, clears the stage flag and then saves the panel choice
// for LoadCharacter.
void CStageStatus::CloseStatus() {
  if (g_pGUISystem && g_pGUISystem->m_nCurrentStage == kRoomSlot) FrontClient()->EnableRoomAutoReady();
  ReleaseScene();
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(kSlot, false);
    g_pGUISystem->RefreshStages();
  }
  if (m_pCharacter)
    FrontClient()->WriteInfo("Status", std::to_string(m_pCharacter->GetCharacterId()), m_bComplex ? "true" : "false");
}

void CStageStatus::OnClose() {
  // CloseStatus also touches the room and the saved choice, so it runs just when the screen is
  // open.
  if (g_pGUISystem && (g_pGUISystem->m_nFlags & kStatusBit)) CloseStatus();
  // The 2D view and the scene go next and take the charts and the model
  // with them: drop them first, shown or not.
  ReleaseScene();
}

bool CStageStatus::OnModeChange(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // Sets the flag alone; ApplyMode changes the widgets, and the choice is saved on closing.
  m_bComplex = UserData(e) != 0;
  BREL_Print("status screen: %s panel chosen\n", m_bComplex ? "complex" : "simple");
  return true;
}

bool CStageStatus::OnCloseKey(const BRELGUI::CEventArgs& e) {
  if (Left(e)) CloseStatus();
  return true;
}

bool CStageStatus::OnEdit(const BRELGUI::CEventArgs& e) {
  if (!Left(e) || !m_pCharacter) return true;
  // Starts from the stored comment, so text abandoned by an earlier cancel does not return.
  CWidget("statue_self_comment_text").SetTextW(profile::Text16(m_pCharacter->m_aData + kSelfComment, kSelfCommentBytes));
  m_bEditing = true;
  return true;
}

bool CStageStatus::OnChange(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // Star numbers start at 1: with three stars the choice goes 1, 2, 3 and back to 1.
  // UpdateStarChart sees the difference from the shown star and redraws.
  if (++m_nSelectedStar > static_cast<int32_t>(FrontClient()->SuperStars().size())) m_nSelectedStar = 1;
  return true;
}

bool CStageStatus::OnEditConfirm(const BRELGUI::CEventArgs& e) {
  if (Left(e)) ConfirmComment();
  return true;
}

bool CStageStatus::OnEditCancel(const BRELGUI::CEventArgs& e) {
  // The typed text stays in the box, but OnEdit overwrites it the next time.
  if (Left(e)) m_bEditing = false;
  return true;
}

bool CStageStatus::OnImeOn(const BRELGUI::CEventArgs& e) {
  // Without widget arguments the box gets an empty name.
  const auto* a = Args(e);
  const CWidget box(a ? a->GetWidgetName() : std::string());
  if (g_pGUISystem) g_pGUISystem->SetImeActive(true, &box);
  return true;
}

bool CStageStatus::OnImeOff(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}

bool CStageStatus::OnGotoQuest(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // Closing comes first, so the scene is released and the panel choice saved before the quest
  // stage opens.
  CloseStatus();
  if (g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_QUEST, 0);
  return true;
}
