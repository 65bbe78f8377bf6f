#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <map>
#include <set>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/render/ImageFile.h"
#include "Platform/ByteOrder.h"
#include "Platform/ResourceLibrary.h"
#include "Platform/TextConvert.h"
#include "game/ThrottledEffectNode.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "data/MapTable.h"
#include "gui/StageWidgets.h"
#include "gui/hud/StageResult.h"
#include "net/client/LevelTable.h"

namespace {

// Writes fields of a result block at their offsets.
struct CBlock {
  uint8_t* b;
  void I16(size_t off, int row, int16_t v) { yb::StoreLE<int16_t>(b + off + 2 * static_cast<size_t>(row), v); }
  void I32(size_t off, int row, int32_t v) { yb::StoreLE<int32_t>(b + off + 4 * static_cast<size_t>(row), v); }
};

SMatchPlayerInfo Player(int slot, int32_t playerId, int32_t character, int position, bool computer = false,
                        int sex = 1) {
  SMatchPlayerInfo p;
  p.present = 1;
  p.slot = slot;
  p.team = slot % 2;
  p.playerId = playerId;
  p.position = position;
  p.computer = computer ? 1 : 0;
  p.character.SetInt(0, character);
  p.character.SetInt(SMatchCharacterBlock::kSexOffset, sex);
  const char16_t* name = u"P";
  std::memcpy(p.character.bytes + SMatchCharacterBlock::kNameOffset, name, 2);
  p.character.bytes[SMatchCharacterBlock::kNameOffset + 2] = static_cast<uint8_t>('0' + slot);
  return p;
}

// Three humans in slots 0, 3 and 4 (no slot 1 or 2) and a computer player
// in slot 5 whose row is found by its id.
CMatchSetup SparseSetup() {
  CMatchSetup s;
  s.players[0] = Player(0, 0, 100, 0);
  s.players[3] = Player(3, 3, 103, 2);
  s.players[4] = Player(4, 4, 104, 1);
  s.players[5] = Player(5, -7, 0, 3, true, 2);
  CBlock w{s.result};
  s.result[0] = 1;
  w.I16(2, 0, 3);
  w.I16(2, 1, 120);  // red goals, shown as 99
  w.I16(10, 0, 11);  // club coins of team 0
  w.I16(6, 0, 22);   // club points of team 0
  for (int r = 0; r < 6; ++r) w.I32(16, r, r);
  w.I32(16, 5, -7);
  w.I16(40, 0, 2);       // goals of row 0
  w.I16(52, 3, 1);       // assists of row 3
  w.I16(52, 5, 4);       // the computer's assists
  w.I32(64, 0, 300);     // star points gained by row 0
  w.I32(172, 0, 100);    // part 1
  w.I32(196, 0, 50);     // part 2
  w.I32(220, 0, 50);     // part 3
  w.I16(244, 0, 40);     // experience gained
  w.I16(274, 0, 9);      // attacker award value of row 0
  w.I16(322, 0, 0);      // first attacker: row 0
  w.I16(324, 0, 3);      // first defender: row 3
  w.I16(326, 0, 5);      // first assister: the computer's row
  w.I16(328, 0, 4);      // first player: row 4
  w.I16(330, 0, -1);
  w.I16(332, 0, -1);
  w.I16(334, 0, -1);
  w.I16(336, 0, 0);      // second player: row 0
  s.result[338 + 0] = 0;
  s.result[338 + 3] = 2;
  return s;
}

struct CFakeResultHost : IResultHost {
  int code = 0;
  int steps = 0;
  std::vector<std::string> music;
  int ScriptCode() const override { return code; }
  void NextScriptStep() override { ++steps; }
  // The shipped string table's texts ("None" and the screen's own).
  std::u16string Text(int32_t id) const override {
    static const yb::ResourceLibrary lib = [] {
      yb::ResourceLibrary l;
      l.LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll");
      return l;
    }();
    char16_t buf[256] = {};
    return lib.LoadStringW(static_cast<uint32_t>(id), buf, 256) > 0 ? std::u16string(buf) : std::u16string();
  }
  int32_t LevelByExp(int32_t exp) const override { return table ? table->GetLevelByExp(exp) : exp / 100 + 1; }
  void ExpRange(int32_t level, int32_t& low, int32_t& high) const override {
    if (table) table->GetExpRange(static_cast<uint16_t>(level), low, high);
    else IResultHost::ExpRange(level, low, high);
  }
  int32_t CharacterExperience() const override { return experience; }
  int continues = 0;
  void Continue() override { ++continues; }
  std::vector<int> ahead;
  float waitLeft = 0.0f;
  std::vector<int> CodesAhead() const override { return ahead; }
  float WaitLeft() const override { return waitLeft; }
  void PlayMusic(const char* name) override { music.push_back(name); }
  std::string MapPreviewFolder(int32_t mapId) const override {
    auto it = maps.find(mapId);
    return it == maps.end() ? std::string() : std::string(it->second.PreViewRoom);
  }
  std::map<int32_t, SMapEntry> maps;
  const CLevelTable* table = nullptr;  // the client's level table when set
  int32_t experience = 250;
};

class ResultScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
    BREL_SetPrintCapture([this](int, const std::string& l) { log += l; });
  }
  void TearDown() override {
    BREL_SetPrintCapture(nullptr);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  SResultInputs Inputs() {
    SResultInputs in;
    in.setup = &setup;
    in.localCharacter = 100;
    in.starPointsNow = 1300;
    // Attacker: plain row 10/5 per place and size, bonus row 40/20.
    for (int s = 0; s < 3; ++s) {
      in.bonus.values[0 * 12 + 2 * s] = 10;
      in.bonus.values[0 * 12 + 6 + 2 * s] = 40;
      in.bonus.values[3 * 12 + 2 * s + 1] = 30;  // player award, second place
    }
    return in;
  }
  std::unique_ptr<CStageResult> Open(const SResultInputs& in) {
    auto st = std::make_unique<CStageResult>(host, in);
    st->LoadLayout(true, "gui_hud_root");
    st->Init();
    st->SetState(0);
    st->Show(true, true);
    // The panels wait at the right edge; the winner rows inside them show.
    BRELGUIX::CWidget("gui_result_best_a").SetXPosition(0.0f);
    return st;
  }
  CMatchSetup setup = SparseSetup();
  CFakeResultHost host;
  BRELGUIX::CWidget root;
  std::string log;
};

}  // namespace

TEST_F(ResultScreen, SparseSlotsGetTheirRowsAndNoPhantoms) {
  const SResultInputs in = Inputs();
  const SResultModel m = BuildResultModel(in);
  EXPECT_EQ(setup.players.size(), 4u);  // nothing was made up
  EXPECT_EQ(m.humans, 3);
  EXPECT_EQ(m.sizeIndex, 1);
  EXPECT_EQ(m.localSlot, 0);
  EXPECT_FALSE(m.slots[1].present);
  EXPECT_FALSE(m.slots[2].present);
  EXPECT_EQ(m.slots[3].row, 3);
  EXPECT_EQ(m.slots[5].row, 5);  // the computer's row by id
  EXPECT_EQ(m.slots[5].assists, 4);
  EXPECT_EQ(m.teamSum[1][0], 1 + 4);  // red assists: slots 3 and 5
  EXPECT_EQ(m.winnerSlot[kAwardAttacker][0], 0);
  EXPECT_EQ(m.winnerSlot[kAwardAssist][0], 5);
  EXPECT_EQ(m.winnerSlot[kAwardDefender][0], 3);
  EXPECT_EQ(m.winnerSlot[kAwardPlayer][0], 4);
  EXPECT_EQ(m.winnerSlot[kAwardPlayer][1], 0);
  EXPECT_EQ(m.winnerSlot[kAwardAttacker][1], -1);
  EXPECT_EQ(m.clubCoins, 11);
  EXPECT_EQ(m.clubPoints, 22);
}

TEST_F(ResultScreen, StarPointSplit) {
  // Local attacker (role 0) wins the attacker award: bonus row (40) at size
  // index 1; second place of the player award: plain row (30).
  const SResultModel m = BuildResultModel(Inputs());
  EXPECT_EQ(m.before, 1000);
  EXPECT_EQ(m.gained, 300);
  const int32_t pieces[6] = {100, 40, 0, 0, 30, 100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.piece[i], pieces[i]) << i;
  // T = 270: shares 300 * piece / 270, truncated; the rest at code 22.
  EXPECT_EQ(m.share[0], 111);
  EXPECT_EQ(m.share[1], 44);
  EXPECT_EQ(m.share[4], 33);
  EXPECT_EQ(m.rest, 300 - 111 - 44 - 33);
  // Online-time level 1 halves the parts and bonuses after the split.
  SResultInputs half = Inputs();
  half.onlineLevel = 1;
  const SResultModel h = BuildResultModel(half);
  EXPECT_EQ(h.piece[0], 50);
  EXPECT_EQ(h.piece[1], 20);
  // No pieces: every share 0, all of it in the rest.
  for (auto off : {size_t{172}, size_t{196}, size_t{220}}) yb::StoreLE<int32_t>(setup.result + off, 0);
  SResultInputs none = Inputs();
  none.bonus = SBonusStarPoint();
  const SResultModel z = BuildResultModel(none);
  EXPECT_EQ(z.rest, 300);
}

// The boards slide in over the podium: drawn from the opaque panel set
// (GuiStateTest.CoveringPanelsAreOpaque checks its cells have no see-through
// pixel), not the see-through blank.
TEST_F(ResultScreen, TheBoardsAreDrawnFromTheOpaquePanels) {
  auto st = Open(Inputs());
  const std::pair<const char*, const char*> boards[] = {
      {"gui_result_result", "result_bg"}, {"gui_result_rank", "rank_bg"},     {"gui_result_level", "level_bg"},
      {"gui_result_best_a", "best_bg"},   {"gui_result_best_h", "best_bg"},   {"gui_result_best_d", "best_bg"},
      {"gui_result_best_p", "best_bg"}};
  for (const auto& [name, image] : boards)
    EXPECT_EQ(GuiQuery::GetProperty(name, "Image"), std::string("set:panel_01 image:") + image) << name;
}

TEST_F(ResultScreen, InitFillsTheBoards) {
  auto st = Open(Inputs());
  EXPECT_EQ(GuiQuery::GetText("gui_result_best_a_1st"), "P0");
  EXPECT_EQ(GuiQuery::GetText("gui_result_best_a_2nd"), "None");
  EXPECT_EQ(GuiQuery::GetText("gui_result_best_h_1st"), "P5");  // the computer's row, found by its id
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_best_a_pai0"));   // attacker role
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_best_d_pai0"));   // defender role
  EXPECT_FALSE(GuiQuery::IsVisible("gui_result_best_p_pai0"));  // no badge for the player award
  EXPECT_EQ(GuiQuery::GetText("gui_result_result_red_goal"), "99");
  EXPECT_EQ(GuiQuery::GetText("gui_result_result_red_assist"), "5");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_result_blue_winlost", "Image"), "set:result_03 image:lose");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_result_red_num1", "Image"), "set:result_03 image:9");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_rank_num3", "Image"), "set:result_03 image:0");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_rank_num2", "Image"), "set:result_03 image:4");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_status_small0_1", "Image"), "set:result_06 image:9");
  EXPECT_EQ(host.music, std::vector<std::string>{"Lose"});
  EXPECT_NE(log.find("VUGE:210->250"), std::string::npos);
  EXPECT_NE(log.find("Star point: 1000 + 300 = 1300"), std::string::npos);
  EXPECT_TRUE(st->LevelUp() == false);  // 210 and 250 are both level 3
  EXPECT_EQ(GuiQuery::GetText("gui_result_rank_exp_rate"), "10/100");
  // The podium: everybody present, idle by sex; nobody for the empty slots.
  EXPECT_EQ(st->Podium(0).animation, 0);
  EXPECT_EQ(st->Podium(5).animation, 10);
  EXPECT_FALSE(st->Podium(1).present);
}

// The own row's grade shows as its letter: S to C from result_05, D from
// result_06; a grade past D reads as D.
TEST_F(ResultScreen, TheOwnGradeShowsItsLetter) {
  const struct {
    uint8_t grade;
    const char* image;
  } cases[] = {{0, "set:result_05 image:s"}, {1, "set:result_05 image:a"}, {3, "set:result_05 image:c"},
               {4, "set:result_06 image:d"}, {9, "set:result_06 image:d"}};
  for (const auto& c : cases) {
    setup.result[268 + 0] = c.grade;  // the local player's row
    setup.result[268 + 3] = 1;        // another row's grade is not his
    auto st = Open(Inputs());
    EXPECT_EQ(GuiQuery::GetProperty("gui_result_rank_grade", "Image"), c.image) << int(c.grade);
    st.reset();
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
  }
}

// Each side's plate on the result board shows the colour of the jersey
// the shipped kits dress that side in, and the labels that say what the
// board's counters count are there; the Continue button goes on once, on
// the left button only.
TEST_F(ResultScreen, TeamPlatesTakeTheKitsColoursAndContinueGoesOnOnce) {
  CTeamKits kits;
  ASSERT_TRUE(kits.Load());
  auto st = Open(Inputs());
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_result_blue_plate", "BackgroundColour"), "FF2850C8");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_result_red_plate", "BackgroundColour"), "FFC82828");
  EXPECT_EQ(kits.Colour(0), 0x2850C8u);
  EXPECT_EQ(kits.Colour(1), 0xC82828u);
  const std::pair<const char*, const char*> labels[] = {
      {"gui_result_result_label_goal", "Goals"},       {"gui_result_rank_label_exp", "Experience +"},
      // The row of the result's "special actions used" counts says so: a
      // bare "Special actions" beside two numbers reads as a score.
      {"gui_result_result_label_sa", "Special actions used"},
      {"gui_result_rank_label_sa", "Special actions used"},
      {"gui_result_sp_label", "Base star points +"},         {"gui_result_star_ring_label", "Star points"},
      {"gui_result_status_small_label0", "Best attacker"},
      {"gui_result_status_small_label3", "Best player"},
      {"gui_result_status_small_head0", "1st place"},
      {"gui_result_status_small_head1", "2nd place"},
      {"gui_result_continue", "Skip"}};
  for (const auto& [widget, text] : labels) EXPECT_EQ(GuiQuery::GetText(widget), text) << widget;
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_result_continue"));
  EXPECT_TRUE(GuiQuery::Click("gui_result_continue", 1));  // right button: nothing
  EXPECT_EQ(host.continues, 0);
  EXPECT_TRUE(GuiQuery::Click("gui_result_continue"));
  EXPECT_EQ(host.continues, 1);
  // Not greyed: the line under it says the way back is under way, and a
  // second press asks for nothing more.
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_result_continue"));
  EXPECT_EQ(GuiQuery::GetText("gui_result_time_left"), "Back to the room shortly.");
  GuiQuery::Click("gui_result_continue");
  EXPECT_EQ(host.continues, 1);
}

// The experience line through the client's level table of fifty levels:
// the gain the server gave and the level's share on every level below the
// top (a Rookie 5 is not at the top), "MAX", a full gauge and a gain of 0
// only at level 50.
TEST_F(ResultScreen, ExperienceShowsTheGainBelowTheTopLevel) {
  CLevelTable table;
  int32_t thresholds[50];
  for (int i = 0; i < 50; ++i) thresholds[i] = 50 * i * (i + 1);  // 0, 100, 300, 600, 1000, 1500, ...
  table.Store(50, thresholds);
  host.table = &table;
  const struct {
    int32_t after;  // the match gained 40 (row 0)
    const char* rate;
    const char* gain[3];  // hundreds, tens, units
    bool toGo;            // a part of the level still to go is drawn
  } cases[] = {{640, "0/400", {"0", "4", "0"}, false},  // at a level's first point the gauge is whole
               {1240, "200/500", {"0", "4", "0"}, true},  // level 5 all through the match
               {1020, "380/400", {"0", "4", "0"}, true},  // from level 4 into 5: the rate of where it starts
               {122600, "MAX", {"0", "0", "0"}, false}};  // level 50
  for (const auto& c : cases) {
    host.experience = c.after;
    auto st = Open(Inputs());
    EXPECT_EQ(GuiQuery::GetText("gui_result_rank_exp_rate"), c.rate) << c.after;
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(GuiQuery::GetProperty("gui_result_rank_num" + std::to_string(d + 1), "Image"),
                std::string("set:result_03 image:") + c.gain[d])
          << c.after << " digit " << d;
    // At the top the gauge is full: no remaining part is drawn; below it
    // the part of the level still to go is.
    EXPECT_EQ(GuiQuery::IsVisible("gui_result_rank_exp_mid"), c.toGo) << c.after;
    st.reset();
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
  }
  // A shorter table's last level (a server's of five) is not the top
  // either: its gain shows, and its rate is no "MAX".
  CLevelTable five;
  five.Store(5, thresholds);
  host.table = &five;
  host.experience = 1240;
  auto st = Open(Inputs());
  EXPECT_EQ(GuiQuery::GetText("gui_result_rank_exp_rate").rfind("200/", 0), 0u)
      << GuiQuery::GetText("gui_result_rank_exp_rate");
  EXPECT_EQ(GuiQuery::GetProperty("gui_result_rank_num2", "Image"), "set:result_03 image:4");
}

// Each side stands on the podium in the clothes it played in: the shipped
// kits dress the record's look as the match's builder does (a record
// without parts in its side's look; team 0 the even slots).
TEST_F(ResultScreen, ThePodiumDressesEachSideInItsMatchKit) {
  CTeamKits kits;
  ASSERT_TRUE(kits.Load());
  auto st = Open(Inputs());
  int shown[2] = {0, 0};
  for (int s = 0; s < 6; ++s) {
    if (!st->Podium(s).present) continue;
    const SMatchCharacterBlock* record = nullptr;
    for (const auto& [key, r] : setup.players)
      if (r.slot == s) record = &r.character;
    ASSERT_NE(record, nullptr) << s;
    int32_t own[12];
    for (int i = 0; i < 12; ++i) own[i] = record->Part(i);
    const AppearanceSlots worn = kits.Dress(own, s % 2);
    EXPECT_EQ(st->Podium(s).look, worn) << s;
    EXPECT_NE(st->Figure(s), nullptr) << s;
    ++shown[s % 2];
  }
  ASSERT_GT(shown[0], 0);
  ASSERT_GT(shown[1], 0);
  int32_t none[12] = {};
  EXPECT_NE(kits.Dress(none, 0)[kSlotUpper], kits.Dress(none, 1)[kSlotUpper]);
}

// The podium scene file gives the screen the nodes it hangs its figures
// and effects under; each present player's figure stands on its slot.
TEST_F(ResultScreen, ThePodiumSceneHoldsTheNodesTheFiguresStandOn) {
  auto st = Open(Inputs());
  const BrelNode* podium = st->GetScenePart(0).root;
  ASSERT_NE(podium, nullptr);
  for (const char* name : {"player_result_node", "name_result_node", "player_result_effect_node", "star_in_node",
                           "star_out_node", "land_l_node", "land_m_node", "land_r_node", "map_l_node", "map_r_node"})
    EXPECT_NE(podium->GetSubNode(name), nullptr) << name;
  for (int s = 0; s < 6; ++s) {
    const std::string room = "player" + std::to_string(s) + "_room_node";
    const BrelNode* spot = podium->GetSubNode(room);
    ASSERT_NE(spot, nullptr) << room;
    EXPECT_NE(podium->GetSubNode("player" + std::to_string(s) + "_name_node"), nullptr);
    if (const CGuiCharacter* f = st->Figure(s)) { EXPECT_EQ(f->GetParent(), spot) << room; }
    EXPECT_EQ(st->Figure(s) != nullptr, st->Podium(s).present) << room;
  }
  // Blue (even slots) stand left of red, facing the menus' camera.
  EXPECT_LT(podium->GetSubNode("player0_room_node")->GetMatrix().GetTranslation().x,
            podium->GetSubNode("player1_room_node")->GetMatrix().GetTranslation().x);
}

// Behind the podium the played map's preview: its folder's five models
// under the scene's preview nodes, drawn from the shipped map table's
// folder of that map, each map's own; a map without a folder shows none,
// and closing takes the models and their group away.
TEST_F(ResultScreen, ThePlayedMapsPreviewStandsBehindThePodium) {
  MapLists lists;
  ASSERT_TRUE(LoadMaps("./Resource/1033/maps.xml", host.maps, lists));
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  const struct {
    int32_t mapId;
    bool shown;
  } kCases[] = {{2, true}, {3, true}, {10, true}, {4242, false}};
  const char* const kNodes[CStageResult::kPreviewModels] = {"land_l_node", "land_m_node", "land_r_node", "map_l_node",
                                                           "map_r_node"};
  std::set<std::string> middles;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mapId);
    setup.mapId = c.mapId;
    auto st = Open(Inputs());
    const BrelNode* podium = st->GetScenePart(0).root;
    ASSERT_NE(podium, nullptr);
    EXPECT_EQ(groups.IsExistsResourceGroup("map_preview_result"), c.shown);
    for (int i = 0; i < CStageResult::kPreviewModels; ++i) {
      const BrelModelNode* m = st->PreviewModel(i);
      ASSERT_EQ(m != nullptr, c.shown) << kNodes[i];
      if (!m) continue;
      EXPECT_EQ(m->GetParent(), podium->GetSubNode(kNodes[i])) << kNodes[i];
      EXPECT_EQ(m->GetRenderState(2), 0u);
      // Read from the map's own folder, with something to draw.
      ASSERT_TRUE(m->GetModel()) << kNodes[i];
      const std::string path(m->GetModel()->GetFilePath());
      EXPECT_NE(path.find("preview_room_" + std::string(c.mapId < 10 ? "0" : "") + std::to_string(c.mapId)),
                std::string::npos)
          << path;
      if (i == 1) middles.insert(path);
      size_t drawn = 0;
      for (const auto& mesh : m->GetModel()->GetMeshes()) drawn += mesh.geometry != nullptr;
      EXPECT_GT(drawn, 0u) << path;
    }
    st->OnClose();
    for (int i = 0; i < CStageResult::kPreviewModels; ++i) EXPECT_EQ(st->PreviewModel(i), nullptr);
    EXPECT_FALSE(groups.IsExistsResourceGroup("map_preview_result"));
  }
  EXPECT_EQ(middles.size(), 3u);
}

// The award values' rows (four awards, a block of digits for each place)
// stand on their plate from the first page on, each block under the
// heading of its place and each row beside its award's name; the plate
// goes with the last row, once the awards have passed.
TEST_F(ResultScreen, AwardValueRowsStandOnTheirPlateUnderTheirHeadings) {
  auto st = Open(Inputs());
  // The plate and the rows are the screen's own children: one frame of
  // reference for their places.
  const BRELGUIX::CWidget plate("gui_result_status_small_plate");
  ASSERT_TRUE(plate.IsValid());
  const BRELGUIX::SGuiPoint p0 = plate.GetPosition(), ps = plate.GetSize();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_status_small_plate"));
  for (int row = 0; row < 4; ++row) {
    const BRELGUIX::CWidget r(("gui_result_status_small_root" + std::to_string(row)).c_str());
    const BRELGUIX::SGuiPoint r0 = r.GetPosition(), rs = r.GetSize();
    EXPECT_EQ(GuiQuery::GetParentName("gui_result_status_small_root" + std::to_string(row)), "gui_result");
    EXPECT_GE(r0.x, p0.x) << row;
    EXPECT_GE(r0.y, p0.y) << row;
    // The row's award name, its digits and its winners' names all on the plate.
    EXPECT_LE(r0.x + rs.x, p0.x + ps.x + 1e-4f) << row;
    EXPECT_LE(r0.y + rs.y, p0.y + ps.y + 1e-4f) << row;
    float lx = 0, ly = 0;
    ASSERT_TRUE(GuiQuery::GetCentre("gui_result_status_small_label" + std::to_string(row), lx, ly));
    for (int place = 0; place < 2; ++place) {
      const std::string i = std::to_string(2 * row + place);
      float dx = 0, dy = 0, nx = 0, ny = 0, hx = 0, hy = 0;
      ASSERT_TRUE(GuiQuery::GetCentre("gui_result_status_small" + i + "_5", dx, dy)) << i;
      ASSERT_TRUE(GuiQuery::GetCentre("gui_result_status_small_name" + i, nx, ny)) << i;
      ASSERT_TRUE(GuiQuery::GetCentre("gui_result_status_small_head" + std::to_string(place), hx, hy));
      // Award name, then each place's points and, right of them, whose they are.
      EXPECT_LT(lx, dx) << i;
      EXPECT_LT(dx, nx) << i;
      EXPECT_NEAR(ny, dy, 1.0f) << i;
      // The place's heading stands over its block, points and name.
      EXPECT_LT(hy, dy) << i;
      EXPECT_GT(hx, dx) << i;
      EXPECT_LT(hx, nx) << i;
    }
  }
  // Each place names its winner (the server's rows: attacker 1st row 0,
  // assist 1st the computer's, defender 1st row 3, player 1st row 4 and 2nd
  // row 0), "None" where nobody earned it; the heading says what they count.
  const char16_t* const kNames[8] = {u"P0", u"None", u"P5", u"None", u"P3", u"None", u"P4", u"P0"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(GuiQuery::GetTextW("gui_result_status_small_name" + std::to_string(i)), kNames[i]) << i;
  EXPECT_EQ(GuiQuery::GetTextW("gui_result_status_small_head2"), u"Award points");
  // As each award's board passes, its row goes and the rows left close up
  // under the headings from the first row's place: no gap above them.
  float placeY[4];
  for (int row = 0; row < 4; ++row)
    placeY[row] = BRELGUIX::CWidget(("gui_result_status_small_root" + std::to_string(row)).c_str()).GetPosition().y;
  const std::map<int, int> firstShown = {{9, 1}, {12, 2}, {15, 3}, {18, 4}};
  int first = 0;
  for (int code : {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18}) {
    host.code = code;
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) st->Update();
    EXPECT_EQ(GuiQuery::IsVisible("gui_result_status_small_plate"), code != 18) << code;
    if (firstShown.count(code)) first = firstShown.at(code);
    for (int row = 0; row < 4; ++row) {
      const std::string name = "gui_result_status_small_root" + std::to_string(row);
      EXPECT_EQ(GuiQuery::IsVisible(name), row >= first && code != 18) << code << " row " << row;
      if (row >= first) {
        EXPECT_NEAR(BRELGUIX::CWidget(name.c_str()).GetPosition().y, placeY[row - first], 1e-5f) << code << " row " << row;
      }
    }
  }
}

// A winner's name on its one line reads: whole in the row's font when it
// fits, else whole two points smaller, else cut to what fits with "..."
// (a static text too wide for its line broke at its spaces and kept only
// its first word: "Computer" of a computer player's name). The computer
// in slot 5 wins the assist's first place (its small row 2, the assist
// board's first line).
TEST_F(ResultScreen, WinnersNamesFitTheirLines) {
  const std::u16string kNames[] = {u"P5", u"Computer Kicker", u"Goalgetter of the Far North"};
  std::vector<std::string> ways;  // of the small row
  for (const std::u16string& name : kNames) {
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
    setup = SparseSetup();
    uint8_t* field = setup.players[5].character.bytes + SMatchCharacterBlock::kNameOffset;
    std::memset(field, 0, 2 * SMatchCharacterBlock::kNameChars);
    for (size_t k = 0; k < name.size(); ++k) yb::StoreLE<uint16_t>(field + 2 * k, name[k]);
    auto st = Open(Inputs());
    for (const char* widget : {"gui_result_status_small_name2", "gui_result_best_h_1st"}) {
      SCOPED_TRACE(std::string(widget) + " " + yb::Utf16ToUtf8(name));
      const BRELGUI::CWindow* w = GuiQuery::FindWidget(widget);
      ASSERT_NE(w, nullptr);
      const BRELGUI::CFont* font = w->GetFont();
      ASSERT_NE(font, nullptr);
      const BRELGUI::CFont* layoutFont = BRELGUI::CFontManager::Get().GetDefaultFont();
      const float room = w->GetTextArea().w;
      const std::u16string shown = GuiQuery::GetTextW(widget);
      EXPECT_LE(font->GetTextExtent(shown), room);
      EXPECT_EQ(font->BreakLines(shown, room).size(), 1u);
      const bool small = std::string(widget) == "gui_result_status_small_name2";
      if (layoutFont->GetTextExtent(name) <= room) {
        EXPECT_EQ(shown, name);
        EXPECT_EQ(font, layoutFont);
        if (small) ways.push_back("whole");
      } else if (shown == name) {
        EXPECT_LT(font->GetPointSize(), layoutFont->GetPointSize());
        if (small) ways.push_back("smaller");
      } else {
        if (small) ways.push_back("cut");
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
        EXPECT_EQ(name.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
        EXPECT_GT(font->GetTextExtent(name), room);
      }
    }
  }
  // The three names took the three ways.
  EXPECT_EQ(ways, (std::vector<std::string>{"whole", "smaller", "cut"}));
  // A short name after a long one on the same line is back in the row's font.
  stagewidgets::FitLine("gui_result_status_small_name2", u"P5", true);
  EXPECT_EQ(GuiQuery::FindWidget("gui_result_status_small_name2")->GetFont(),
            BRELGUI::CFontManager::Get().GetDefaultFont());
}

TEST_F(ResultScreen, ScriptCodesRunToTheEnd) {
  auto st = Open(Inputs());
  const int script[] = {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22, 23, 24, 25, 26};
  int frames = 0;
  // Each star badge: its caption names the piece its value is.
  const auto badge = [] {
    std::string digits;
    for (int d = 5; d >= 1; --d) digits += GuiQuery::GetProperty("gui_result_num_" + std::to_string(d), "Image").back();
    return GuiQuery::GetText("gui_result_sp_label") + " " + digits;
  };
  std::map<int, std::string> badges;
  for (int code : script) {
    host.code = code;
    const int before = host.steps;
    int guard = 0;
    while (host.steps == before && guard++ < 2000) {
      st->Update();
      ++frames;
      if (guard == 1 && GuiQuery::IsVisible("gui_result_sp")) badges[code] = badge();
      if (code == 4 && guard == 1) {
        EXPECT_EQ(st->Podium(0).animation, 20);  // a win... of row 0's outcome 0
        EXPECT_EQ(st->Podium(3).animation, 25);  // row 3's draw keeps the raised pose
      }
      if (code == 8 && guard == 1) {
        EXPECT_TRUE(st->Podium(0).forward);
        EXPECT_EQ(st->Podium(0).animation, 50);
        EXPECT_EQ(st->Effects(), (std::vector<std::string>{"eff_lihua", "eff_Position_Bonus"}));
        // They hang under the winner's nodes of the podium scene.
        const BrelNode* podium = st->GetScenePart(0).root;
        ASSERT_NE(st->CelebrationEffect(), nullptr);
        ASSERT_NE(st->BonusEffect(), nullptr);
        EXPECT_EQ(st->CelebrationEffect()->GetParent(), podium->GetSubNode("player_result_node"));
        EXPECT_EQ(st->BonusEffect()->GetParent(), podium->GetSubNode("player_result_effect_node"));
        EXPECT_FLOAT_EQ(st->BonusEffect()->GetStrength(), 0.6f);
        // The menu characters play the reaction; empty slots have none.
        EXPECT_EQ(st->Figure(1), nullptr);
        if (const CGuiCharacter* f = st->Figure(0)) {
          EXPECT_EQ(f->CurrentAnimationId(), 50);
          EXPECT_EQ(f->GetShaderFrame(), 7);
        }
      }
      if (code == 9 && guard == 1) { EXPECT_EQ(st->CelebrationEffect(), nullptr); }  // looking up again: gone
      if (code == 17 && guard == 1) {
        EXPECT_EQ(st->Effects(), std::vector<std::string>{"eff_lihua"});
        EXPECT_NE(st->CelebrationEffect(), nullptr);
        EXPECT_EQ(st->BonusEffect(), nullptr);
      }
    }
    ASSERT_EQ(host.steps, before + 1) << "code " << code << " never settled";
  }
  EXPECT_EQ(badges, (std::map<int, std::string>{{4, "Base star points + 00100"},
                                                  {8, "Attacker bonus + 00040"},
                                                  {10, "Assist bonus + 00000"},
                                                  {14, "Defender bonus + 00000"},
                                                  {17, "Player bonus + 00030"},
                                                  {22, "Ranking star points + 00100"}}));
  // Every share and the rest went in: the star points are the character's now.
  EXPECT_EQ(st->StarPointsBefore(), 1300);
  EXPECT_EQ(st->ExperienceShown(), 250);
  EXPECT_NE(log.find("current star point: 1000 -> 1111"), std::string::npos);
  EXPECT_GT(frames, 6 * 90);
}

// The star ring shows how much of its lap (30000 star points) the points
// before the match wound, and winds on as the shares go in.
TEST_F(ResultScreen, TheStarRingShowsTheLapItHasWound) {
  const struct {
    int32_t before;
    const char* image;
  } cases[] = {{0, "ring00"}, {1000, "ring01"}, {15000, "ring10"}, {29999, "ring20"}, {30000, "ring00"},
               // A balance past 16 bits (the shop's prices run to 210000):
               // its own lap, not a wrapped count's.
               {300000, "ring00"}, {315000, "ring10"}, {14000, "ring09"}};
  for (const auto& c : cases) {
    SResultInputs in = Inputs();
    in.starPointsNow = c.before + 300;  // the match's 300 points on top
    auto st = Open(in);
    EXPECT_EQ(GuiQuery::GetProperty("gui_result_star_ring", "Image"), std::string("set:result_10 image:") + c.image)
        << c.before;
    EXPECT_TRUE(GuiQuery::IsVisible("gui_result_star_ring"));
    EXPECT_EQ(st->StarPointsBefore(), c.before);
    EXPECT_EQ(GuiQuery::GetText("gui_result_star_ring_num"), std::to_string(c.before)) << c.before;
    if (c.before != 14000) continue;
    // 14000 + 300 passes the next twentieth of the lap.
    for (int code : {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22}) {
      host.code = code;
      const int before = host.steps;
      for (int guard = 0; host.steps == before && guard < 2000; ++guard) st->Update();
    }
    EXPECT_EQ(st->StarPointsBefore(), 14300);
    EXPECT_EQ(GuiQuery::GetProperty("gui_result_star_ring", "Image"), "set:result_10 image:ring10");
  }
}

TEST_F(ResultScreen, ReplayAndEventChannel) {
  SResultInputs in = Inputs();
  in.channelId = 6;
  const SResultModel m = BuildResultModel(in);
  for (const SResultSlot& s : m.slots) EXPECT_EQ(s.role, 3);
  EXPECT_EQ(m.piece[1], 0);
  auto st = Open(in);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_rank_event"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_result_rank_normal"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_result_best_a_pai0"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_result_star_ring"));
}

// The podium's outcome reaction reads each row's outcome byte as the
// server codes it for the match's end and the records too (0 won, 1 lost,
// 2 drawn): the win with face frame 7, the loss with face frame 0, a draw
// the raised pose with face frame 1, an unknown code the loss; even slots
// play the left variant, odd slots the right.
TEST_F(ResultScreen, ThePodiumReadsEachOutcomeCode) {
  const struct {
    uint8_t outcome;
    int32_t even, odd, face;
  } cases[] = {{0, 20, 25, 7}, {1, 30, 35, 0}, {2, 20, 25, 1}, {7, 30, 35, 0}, {255, 30, 35, 0}};
  for (const auto& c : cases) {
    for (int row = 0; row < 6; ++row) setup.result[338 + row] = c.outcome;
    auto st = Open(Inputs());
    host.code = 4;
    st->Update();
    for (int slot : {0, 3, 4, 5}) {  // the fixture's players, the computer's row found by its id
      EXPECT_EQ(st->Podium(slot).animation, slot % 2 == 0 ? c.even : c.odd) << int(c.outcome) << " slot " << slot;
      EXPECT_EQ(st->Podium(slot).face, c.face) << int(c.outcome) << " slot " << slot;
    }
    st.reset();
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
  }
}

// The experience gauge on the ranking at rest (its left edge at 188 of
// 800): the bar and the parts drawn over it stand at the screen's places
// the gauge is reckoned in (207 to 562 across, 187 to 210 down, of
// 800 x 600), each part ending at the bar's right end, and clear of the
// own rows' labels and values.
TEST_F(ResultScreen, TheExperienceGaugeStandsWhereItsPixelPlacesPutIt) {
  host.experience = 250;  // 210 before, level 3 of 200 to 300
  auto st = Open(Inputs());
  BRELGUIX::CWidget("gui_result_rank").SetXPosition(188.0f / 800.0f);
  const BRELGUI::SRect screen = GuiQuery::FindWidget("gui_hud_root")->GetAbsRect();
  const auto rect = [&](const char* name) {
    const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
    return BRELGUI::SRect{r.x * 800.0f / screen.w, r.y * 600.0f / screen.h, r.w * 800.0f / screen.w,
                          r.h * 600.0f / screen.h};
  };
  ASSERT_TRUE(GuiQuery::Exists("gui_result_rank_exp_bar"));
  const BRELGUI::SRect bar = rect("gui_result_rank_exp_bar");
  EXPECT_NEAR(bar.x, 207.0f, 0.5f);
  EXPECT_NEAR(bar.x + bar.w, 562.0f, 0.5f);
  EXPECT_NEAR(bar.y, 187.0f, 0.5f);
  EXPECT_NEAR(bar.h, 23.0f, 0.5f);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_result_rank_exp_mid"));
  const BRELGUI::SRect mid = rect("gui_result_rank_exp_mid");
  EXPECT_NEAR(mid.x + mid.w, 562.0f, 0.5f);
  EXPECT_NEAR(mid.w, 355.0f * 0.9f, 0.5f);  // 10 of the level's 100 before the match
  EXPECT_NEAR(mid.y, 187.0f, 0.5f);
  const BRELGUI::SRect rate = rect("gui_result_rank_exp_rate");
  for (const char* row : {"goal", "assist", "pass", "steal", "push", "sa", "item"})
    for (const std::string& name : {std::string("gui_result_rank_") + row, std::string("gui_result_rank_label_") + row}) {
      const BRELGUI::SRect r = rect(name.c_str());
      for (const BRELGUI::SRect& g : {bar, rate})
        EXPECT_TRUE(r.y >= g.y + g.h || r.y + r.h <= g.y || r.x >= g.x + g.w || r.x + r.w <= g.x) << name;
    }
}

// Continue pressed while a panel slides: the cover fades in over the
// screen as it stands, so the panel on its way ends its slide at once, in
// or out, rather than stay cut by the screen's edge or half over the one
// before it.
TEST_F(ResultScreen, SkipPassesOverEveryPageStillToCome) {
  // Skip pressed on a board sliding in, on one at rest and on one sliding
  // out: no board stays on the screen (each stands at the right edge, as
  // at the script's end), nor a badge or an award value row.
  const std::vector<int> cases[] = {{1}, {1, 4}, {1, 4, 5}, {1, 4, 5, 6, 8, 9}, {1, 4, 5, 6, 8, 9, 10, 12, 14, 15}};
  const char* const kBoards[] = {"gui_result_result", "gui_result_rank",   "gui_result_best_a", "gui_result_best_h",
                                 "gui_result_best_d", "gui_result_best_p", "gui_result_level"};
  for (const auto& codes : cases) {
    SCOPED_TRACE("Skip at code " + std::to_string(codes.back()));
    auto st = Open(Inputs());
    for (size_t i = 0; i < codes.size(); ++i) {
      host.code = codes[i];
      const int before = host.steps;
      const bool last = i + 1 == codes.size();
      for (int guard = 0; host.steps == before && guard < (last ? 5 : 2000); ++guard) st->Update();
    }
    ASSERT_TRUE(GuiQuery::Click("gui_result_continue"));
    EXPECT_EQ(host.continues, 1);
    for (const char* b : kBoards) EXPECT_NEAR(BRELGUIX::CWidget(b).GetPosition().x, 1.0f, 1e-5f) << b;
    for (const char* w : {"gui_result_sp", "gui_result_status", "gui_result_status_small_plate",
                          "gui_result_status_small_root0", "gui_result_status_small_root3"})
      EXPECT_FALSE(GuiQuery::IsVisible(w)) << w;
    // Frames the screen may still get before the cover closes change nothing.
    for (int f = 0; f < 40; ++f) st->Update();
    for (const char* b : kBoards) EXPECT_NEAR(BRELGUIX::CWidget(b).GetPosition().x, 1.0f, 1e-5f) << b;
    st.reset();
    host.continues = 0;
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
  }
}

// What each board shows stands inside its frame (the outer 2.5 % of the
// board's picture on every side), the gauge's parts included; the gauge's
// own frame, spread over the screen, holds nothing of its own to draw.
TEST_F(ResultScreen, EachBoardsContentStaysInsideItsFrame) {
  auto st = Open(Inputs());
  for (const char* board : {"gui_result_result", "gui_result_rank", "gui_result_level", "gui_result_best_a",
                            "gui_result_best_h", "gui_result_best_d", "gui_result_best_p", "gui_result_own"}) {
    const BRELGUI::CWindow* b = GuiQuery::FindWidget(board);
    ASSERT_NE(b, nullptr) << board;
    const BRELGUI::SRect o = b->GetAbsRect();
    const float mx = o.w * 0.025f, my = o.h * 0.025f;
    std::vector<const BRELGUI::CWindow*> open(b->GetChildren().begin(), b->GetChildren().end());
    while (!open.empty()) {
      const BRELGUI::CWindow* w = open.back();
      open.pop_back();
      open.insert(open.end(), w->GetChildren().begin(), w->GetChildren().end());
      if (w->GetName() == "gui_result_rank_gauge") continue;
      const BRELGUI::SRect r = w->GetAbsRect();
      EXPECT_TRUE(r.x >= o.x + mx - 0.01f && r.y >= o.y + my - 0.01f && r.x + r.w <= o.x + o.w - mx + 0.01f &&
                  r.y + r.h <= o.y + o.h - my + 0.01f)
          << w->GetName() << " on " << board;
    }
  }
}

// Every counter says whose it is and what it counts: the own board names
// the person, each badge its piece (the person's award points, the club's
// coins and points, his value and points).
TEST_F(ResultScreen, EveryCounterSaysWhoseItIsAndWhatItCounts) {
  CBlock w{setup.result};
  w.I16(148, 0, 7);  // player points of row 0
  w.I16(160, 0, 5);  // player value
  auto st = Open(Inputs());
  EXPECT_EQ(GuiQuery::GetTextW("gui_result_rank_label_own"), u"Your match: P0");
  std::map<int, std::vector<std::string>> seen;
  for (int code : {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22}) {
    host.code = code;
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) {
      st->Update();
      if (guard != 1) continue;
      for (const char* b : {"gui_result_status", "gui_result_sp1", "gui_result_sp2"})
        if (GuiQuery::IsVisible(b)) seen[code].push_back(GuiQuery::GetText(std::string(b) + "_label"));
    }
  }
  EXPECT_EQ(seen, (std::map<int, std::vector<std::string>>{{4, {"Club coins", "Club points"}},
                                                            {8, {"Your attacker points"}},
                                                            {22, {"Player value", "Player points"}}}));
}

// A line on the match's board names the person's side by its board's
// colour and says in words how it came out, from his side's goals, not
// blue's, and the final score of both sides; a replay, with nobody's side
// to name, shows the score alone. The own counters, which stay while the
// boards pass, say the outcome too, his side's goals first.
TEST_F(ResultScreen, TheOwnSideIsNamedWithItsOutcome) {
  const struct {
    int slot;                   // the person's slot (even: blue, odd: red)
    int16_t blue, red;          // the sides' goals
    const char16_t* line;
    const char16_t* own;        // the own counters' line, which stays
  } cases[] = {{0, 3, 120, u"Your side, Blue, lost the match. Final score: Blue 3 : 99 Red", u"Your side lost 3:99"},
               {0, 2, 1, u"Your side, Blue, won the match. Final score: Blue 2 : 1 Red", u"Your side won 2:1"},
               {3, 3, 120, u"Your side, Red, won the match. Final score: Blue 3 : 99 Red", u"Your side won 99:3"},
               {3, 2, 2, u"Your side, Red: the match was a draw. Final score: Blue 2 : 2 Red", u"A draw, 2:2"}};
  for (const auto& c : cases) {
    setup = SparseSetup();
    CBlock w{setup.result};
    w.I16(2, 0, c.blue);
    w.I16(2, 1, c.red);
    SResultInputs in = Inputs();
    in.localCharacter = 100 + c.slot;
    auto st = Open(in);
    EXPECT_EQ(GuiQuery::GetTextW("gui_result_own_side"), c.line) << c.slot << " " << c.blue << ":" << c.red;
    EXPECT_TRUE(GuiQuery::IsVisible("gui_result_own_side"));
    EXPECT_EQ(GuiQuery::GetTextW("gui_result_own_outcome"), c.own) << c.slot << " " << c.blue << ":" << c.red;
    st.reset();
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
  }
}

// The person's own counters stand from the screen's start, before any
// board came, each with its number from his row of the result (the club's
// of his side) under his name, giving their place to a figure that steps
// forward there; the ring's number is the star points before
// the match and counts up with the pieces. A replay has no ring to count
// on: no caption and no number either.
TEST_F(ResultScreen, TheOwnCountersShowFromTheStart) {
  CBlock w{setup.result};
  w.I16(148, 0, 7);  // player points of row 0
  w.I16(160, 0, 5);  // player value
  w.I16(40, 3, 4);   // another row's goals are not his
  auto st = Open(Inputs());
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_own"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_result_own_name"), u"Your match: P0");
  const std::pair<const char*, const char*> rows[] = {
      {"goal", "2"},       {"assist", "0"},      {"star", "+300"},       {"exp", "+40"},
      {"clubcoins", "11"}, {"clubpoints", "22"}, {"playervalue", "5"}, {"playerpoints", "7"}};
  for (const auto& [row, value] : rows) {
    EXPECT_EQ(GuiQuery::GetText(std::string("gui_result_own_") + row), value) << row;
    EXPECT_FALSE(GuiQuery::GetText(std::string("gui_result_own_label_") + row).empty()) << row;
  }
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_star_ring_num"));
  EXPECT_EQ(GuiQuery::GetText("gui_result_star_ring_num"), "1000");
  for (int code : {1, 4, 5}) {
    host.code = code;
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) st->Update();
  }
  EXPECT_EQ(GuiQuery::GetText("gui_result_star_ring_num"), "1111");  // the base's share came
  // A figure stepping forward takes their place while he stands there.
  for (int code : {6, 8}) {
    host.code = code;
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) {
      st->Update();
      if (code == 8 && guard == 0) EXPECT_FALSE(GuiQuery::IsVisible("gui_result_own"));
    }
  }
  host.code = 9;
  st->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_own"));
  st.reset();
  BRELGUI::CGuiSystem::Get().Reset();
  root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
  root.SetRoot();
  SResultInputs replay = Inputs();
  replay.replay = true;
  st = Open(replay);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_result_star_ring_label"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_result_star_ring_num"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_result_own"));
}

// The badges, the ring and the way back stand clear of every board at its
// place, and of each other where they show together.
TEST_F(ResultScreen, TheBadgesAndTheRingStandClearOfTheBoards) {
  auto st = Open(Inputs());
  const auto rect = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    EXPECT_NE(w, nullptr) << name;
    return w ? w->GetAbsRect() : BRELGUI::SRect{};
  };
  const auto overlap = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  const std::vector<std::string> badges = {"gui_result_sp",         "gui_result_sp_label",   "gui_result_status",
                                           "gui_result_status_label", "gui_result_sp1",      "gui_result_sp1_label",
                                           "gui_result_sp2",        "gui_result_sp2_label",  "gui_result_star_ring",
                                           "gui_result_star_ring_label", "gui_result_star_ring_num",
                                           "gui_result_continue", "gui_result_time_left", "gui_result_own",
                                           "gui_result_own_side"};
  for (const char* board : {"gui_result_result", "gui_result_rank", "gui_result_level", "gui_result_best_a",
                            "gui_result_best_h", "gui_result_best_d", "gui_result_best_p"}) {
    BRELGUIX::CWidget(board).SetXPosition(188.0f / 800.0f);  // where a slide-in stops
    for (const std::string& b : badges) {
      // The own side's line belongs to the match's board: inside it, under
      // its rows.
      if (b == "gui_result_own_side" && std::string(board) == "gui_result_result") {
        const BRELGUI::SRect in = rect(board), line = rect(b), last = rect("gui_result_result_label_item");
        EXPECT_TRUE(line.x >= in.x && line.x + line.w <= in.x + in.w && line.y + line.h <= in.y + in.h);
        EXPECT_GE(line.y, last.y + last.h);
        continue;
      }
      EXPECT_FALSE(overlap(rect(board), rect(b))) << b << " over " << board;
    }
    BRELGUIX::CWidget(board).SetXPosition(1.0f);
  }
  // What shows at once: the star badge with the two others, or with the
  // status badge (which takes the first one's place), and always the rest.
  const std::vector<std::vector<std::string>> together = {
      {"gui_result_sp", "gui_result_sp_label", "gui_result_sp1", "gui_result_sp1_label", "gui_result_sp2",
       "gui_result_sp2_label", "gui_result_star_ring", "gui_result_star_ring_label", "gui_result_star_ring_num",
       "gui_result_continue", "gui_result_time_left", "gui_result_status_small_plate", "gui_result_own"},
      {"gui_result_sp", "gui_result_sp_label", "gui_result_status", "gui_result_status_label", "gui_result_star_ring",
       "gui_result_star_ring_label", "gui_result_star_ring_num", "gui_result_continue", "gui_result_time_left",
       "gui_result_status_small_plate", "gui_result_own"}};
  for (const auto& group : together)
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j)
        EXPECT_FALSE(overlap(rect(group[i]), rect(group[j]))) << group[i] << " over " << group[j];
}

// While a figure stands forward his plate alone shows: the row's plates
// would hang over his head; they come back when everybody looks up again.
TEST_F(ResultScreen, OnlyTheForwardFiguresPlateShows) {
  auto st = Open(Inputs());
  const BrelNode* podium = st->GetScenePart(0).root;
  ASSERT_NE(podium, nullptr);
  const auto hungUnder = [&](int slot) -> const BrelHierarchy* {
    return st->Plate(slot) ? st->Plate(slot)->Root()->GetParent() : nullptr;
  };
  for (int slot : {0, 3, 4, 5})
    EXPECT_EQ(hungUnder(slot), podium->GetSubNode("player" + std::to_string(slot) + "_name_node")) << slot;
  for (int code : {1, 4, 5, 6, 8, 9}) {
    host.code = code;
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) {
      st->Update();
      if (guard != 0) continue;
      if (code == 8) {  // the best attacker, slot 0, steps forward
        EXPECT_EQ(hungUnder(0), podium->GetSubNode("name_result_node"));
        for (int slot : {3, 4, 5}) EXPECT_EQ(hungUnder(slot), nullptr) << slot;
      }
      if (code == 9) {
        for (int slot : {0, 3, 4, 5})
          EXPECT_EQ(hungUnder(slot), podium->GetSubNode("player" + std::to_string(slot) + "_name_node")) << slot;
      }
    }
  }
}

// The time left before the screen goes back by itself counts down through
// the whole script, the loading state's waits and fades included, never
// up, and ends near 0 as the screen closes; the first figure is what the
// script then takes (at 30 frames a second). Once the person went on it
// goes.
TEST_F(ResultScreen, TheTimeLeftCountsDownToTheReturn) {
  auto st = Open(Inputs());
  const std::vector<int> script = {0,  27, 1,  2,  4,  5,  6,  7,  8,  9,  11, 10, 12, 13,
                                   14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28, 29};
  const std::map<int, int> waits = {{2, 5}, {7, 2}, {11, 2}, {13, 2}, {16, 2}, {20, 5}};
  const std::set<int> fades = {27, 28};
  int first = -1, last = -1, frames = 0;
  const std::string prefix = "Back to the room in ";
  for (size_t pos = 0; pos < script.size(); ++pos) {
    const int code = script[pos];
    host.ahead.assign(script.begin() + static_cast<long>(pos), script.end());
    host.code = code;
    const auto frame = [&] {
      const int left = st->ShowTimeLeft();
      ++frames;
      if (first < 0) first = left;
      EXPECT_TRUE(last < 0 || left <= last) << "code " << code << ": " << left << " after " << last;
      last = left;
      EXPECT_EQ(GuiQuery::GetText("gui_result_time_left"), prefix + std::to_string(left) + " s");
    };
    if (waits.count(code) || fades.count(code) || code == 0 || code == 29) {
      // The loading state's own: its wait runs down, a fade takes 30 frames.
      const int n = waits.count(code) ? waits.at(code) * 30 : fades.count(code) ? 30 : 1;
      for (int f = 0; f < n; ++f) {
        host.waitLeft = waits.count(code) ? static_cast<float>(n - f) / 30.0f : 0.0f;
        frame();
      }
      host.waitLeft = 0.0f;
      continue;
    }
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) {
      st->Update();
      frame();
    }
  }
  EXPECT_LE(last, 1);
  EXPECT_NEAR(first, frames / 30, 2) << frames << " frames";
  // Once the person went on, no time: the way back is under way.
  EXPECT_TRUE(GuiQuery::Click("gui_result_continue"));
  EXPECT_EQ(st->ShowTimeLeft(), -1);
  EXPECT_EQ(GuiQuery::GetText("gui_result_time_left"), "Back to the room shortly.");
}

// Skip passes over the boards still to come, and their shares with them:
// the total under the ring reads the points after the match at once (the
// gain the person's own board names), never the shares counted so far.
// The line under Skip stays on its one line.
TEST_F(ResultScreen, SkipShowsTheWholeGainAtOnce) {
  for (const int stopAt : {1, 5, 12, 18}) {
    SCOPED_TRACE("Skip after code " + std::to_string(stopAt));
    BRELGUI::CGuiSystem::Get().Reset();
    root = BRELGUIX::CWidget("DefaultWindow", "gui_hud_root");
    root.SetRoot();
    host = decltype(host)();
    auto st = Open(Inputs());
    for (int code : {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22}) {
      host.code = code;
      const int before = host.steps;
      for (int guard = 0; host.steps == before && guard < 2000; ++guard) st->Update();
      if (code == stopAt) break;
    }
    EXPECT_LT(st->StarPointsBefore(), 1300);
    EXPECT_TRUE(GuiQuery::Click("gui_result_continue"));
    EXPECT_EQ(st->StarPointsBefore(), 1300);
    EXPECT_EQ(GuiQuery::GetText("gui_result_star_ring_num"), "1300");
    const BRELGUI::CWindow* w = GuiQuery::FindWidget("gui_result_time_left");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetFont(), nullptr);
    EXPECT_EQ(w->GetFont()->BreakLines(GuiQuery::GetTextW("gui_result_time_left"), w->GetTextArea().w).size(), 1u);
  }
}

// The own grade's D cannot pass for a 0 on its round mark: a bold upright
// on the left and narrowing to the right (a 0 or an O is as heavy on both
// sides). Read from the shipped picture at the cell its image set names.
TEST_F(ResultScreen, TheGradeDIsHeavyOnItsUpright) {
  std::ifstream in("Resource/1033/gui/imageset_result_06.xml");
  std::stringstream xml;
  xml << in.rdbuf();
  std::smatch m;
  const std::string text = xml.str();
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"re(Name="d" XPos="(\d+)" YPos="(\d+)" Width="(\d+)" Height="(\d+)")re")));
  const int x0 = std::stoi(m[1]), y0 = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
  yb::render::Image img;
  std::string error;
  ASSERT_TRUE(yb::render::LoadImageFile("Resource/1033/gui/result_06.png", img, error)) << error;
  // The letter's white ink, left and right of the mark's middle.
  int left = 0, right = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
      if (p[0] < 240 || p[1] < 240 || p[2] < 240 || p[3] < 200) continue;
      (x < x0 + w / 2 ? left : right) += 1;
    }
  ASSERT_GT(right, 0);
  EXPECT_GT(left, 2 * right) << left << " white texels left of the middle, " << right << " right";
}

// Whatever a page shows while it rests, its words fit their places on the
// screen: no static text runs past its widget or past the screen's right
// edge (the board's labels, the award pages' headings and names).
TEST_F(ResultScreen, EveryRestingPagesWordsFitTheirPlaces) {
  for (const float width : {800.0f, 1024.0f}) {
  SCOPED_TRACE(width);
  BRELGUI::CGuiSystem::Get().SetDisplaySize(width, width * 0.75f);
  auto st = Open(Inputs());
  int checked = 0;
  std::function<void(const BRELGUI::CWindow*, int)> check = [&](const BRELGUI::CWindow* w, int code) {
    if (!w->IsVisible()) return;
    if (w->GetType() == "Brel/FacStaticText" && !w->GetText().empty()) {
      const BRELGUI::SRect r = w->GetAbsRect();
      // Only a page at rest: one sliding in or out is cut by the edge.
      if (r.x >= 0.0f && r.x < width) {
        ++checked;
        const float advances = w->GetTextExtent();
        EXPECT_LE(advances, r.w + 1.0f) << "code " << code << ": " << w->GetName() << " \""
                                         << yb::Utf16ToUtf8(w->GetText()) << "\"";
        EXPECT_LE(r.x + std::min(advances, r.w), width + 0.5f) << "code " << code << ": " << w->GetName();
      }
    }
    for (const BRELGUI::CWindow* c : w->GetChildren()) check(c, code);
  };
  for (int code : {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22, 23}) {
    host.code = code;
    const int before = host.steps;
    for (int guard = 0; host.steps == before && guard < 2000; ++guard) st->Update();
    check(GuiQuery::FindWidget("gui_result"), code);
  }
  EXPECT_GT(checked, 100);  // the pages' texts were looked at
  }
  BRELGUI::CGuiSystem::Get().SetDisplaySize(800.0f, 600.0f);
}
