// The character, wardrobe and emblem screens in the program's setting, against
// the loopback test server: the game client, the GUI state with every screen
// and the shipped data tables. After the login the character screen shows the
// account's character as a figure, creates a second one (the name checked by
// the server) and deletes it, plays the first; the wardrobe opens and wears
// its jersey; the emblem screen drops the duplicate badge before it shows and
// wears the other badge. Every wait is bounded.
#include "Engine/gui/GuiQuery.h"
#include "gui/front/StageCharacter.h"
#include "gui/front/StageCloth.h"
#include "gui/community/StageClub.h"
#include "gui/front/StageEmblem.h"
#include "tools/ProgramScreensFixture.h"

namespace {

// The jersey (part 3) wrapped at bag place 100; two Rookie Badges (one a
// duplicate) and a Captain Badge in the emblem bag.
constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\ncharacters 7001 -1 -1\nlast_slot 0\n"
    "character 7001 name Striker exp 1200 stars 5000 sex 1\n"
    "item 7001 90001 1202 3 100 1 0 0\n"  // a package still to open
    "item 7001 90002 601 12 100\nitem 7001 90003 602 12 101\nitem 7001 90004 601 12 104\n";

class CharacterScreenLoopbackTest : public ProgramScreensTest {
 protected:
  CharacterScreenLoopbackTest() : ProgramScreensTest("yb-characterscreen") {}
  void SetUp() override {
    ProgramScreensTest::SetUp();
    if (HasFatalFailure()) return;
    StartClient();
    screen = dynamic_cast<CStageCharacter*>(gui->GetStage(GUI_STAGE_CHARACTER));
  }
  void Press(int code) { screen->OnKeyboardKeyUp(Key(0, code)); }
  int32_t SlotId(int slot) const { return data->m_Account.m_Record.GetCharacterId(slot); }
  SCharacterRecord& Me() { return data->m_Account.m_aCharacters[0]; }
  bool Has(const std::string& line) { return Log().find(line) != std::string::npos; }

  CStageCharacter* screen = nullptr;
};

}  // namespace

TEST_F(CharacterScreenLoopbackTest, CharactersAreShownCreatedAndDeletedAndTheirItemsWornOnTheWardrobeAndEmblemScreens) {
  ASSERT_TRUE(server.Start(kScenario));
  ASSERT_NE(screen, nullptr);
  gui->OpenStage(GUI_STAGE_CHARACTER, 0);
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  g_pGameClient->SendMsg3014();  // the login screen's request for the account data

  // The account's character stands in its slot once its data and items are in.
  ASSERT_TRUE(Until([&] { return screen->SlotModel(0) != nullptr; })) << Log();
  EXPECT_EQ(SlotId(0), 7001);
  EXPECT_EQ(screen->SlotModel(1), nullptr);
  EXPECT_EQ(Me().m_mapInventory.size(), 4u);
  // A scenario character that names no look has a real base look: the
  // creation's first default figure of its sex, whose face item gives the
  // figure its eyes and skin.
  const uint32_t kBaseLook[12] = {1103, 1801, 1201, 1301, 1402};
  for (int part = 0; part < 12; ++part) {
    SCOPED_TRACE(part);
    EXPECT_EQ(yb::LoadLE<uint32_t>(Me().m_aData + 220 + 4 * part), kBaseLook[part]);
  }
  screen->SetState(4);  // the main view, as the camera leaves it

  // Creation on the empty middle slot: a taken name is refused, a free one
  // passes, and the new character steps forward into the slot.
  data->m_Account.m_iCurCharacter = 1;
  Press(28);
  ASSERT_EQ(screen->GetState(), 8);
  screen->OnCameraAnimaionOver(0);
  ASSERT_TRUE(GuiQuery::Click("gui_character_new_ok"));
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->GetState(), 11);
  struct Name {
    const char16_t* text;
    int state;
  } const names[] = {{u"Striker", 11}, {u"Zed", 12}};
  for (const Name& n : names) {
    BRELGUIX::CWidget("gui_character_name_input_text").SetTextW(n.text);
    BRELGUIX::CWidget("gui_character_name_input_check").SetEnabled(true);
    Press(28);
    ASSERT_TRUE(Until([&] { return screen->GetState() == n.state && GuiQuery::IsEnabled("gui_character_name_input_random"); }))
        << Log();
    if (n.state == 11) {  // the refusal's message, closed by its button
      EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), CharacterScreenText(311));
      ASSERT_TRUE(GuiQuery::Click("gui_message_ok"));
    }
  }
  EXPECT_TRUE(Has("name check of \"Striker\": taken"));
  Press(28);
  ASSERT_EQ(screen->GetState(), 13);
  Press(28);
  // It steps forward (state 5) and the camera's end gives the main view.
  ASSERT_TRUE(Until([&] { return screen->SlotModel(1) != nullptr && screen->GetState() == 4; }))
      << screen->GetState() << " " << SlotId(1) << " " << Log();
  EXPECT_TRUE(Has("character 5001 \"Zed\" created for account \"tester\""));
  EXPECT_EQ(SlotId(1), 5001);
  EXPECT_EQ(screen->CurrentSlot(), 1);
  // It comes back as made: the typed name, and the chosen default figure's
  // sex and look in its record.
  const SCharacterRecord& made = data->m_Account.m_aCharacters[1];
  const SCreateRequest& chosen = screen->Defaults()[static_cast<size_t>(screen->MakeIndex())];
  EXPECT_EQ(made.GetName(), u"Zed");
  EXPECT_EQ(made.m_aData[1044], chosen.bytes[64] == 2 ? 2 : 1);
  for (int part = 0; part < 12; ++part) {
    SCOPED_TRACE(part);
    EXPECT_EQ(yb::LoadLE<uint32_t>(made.m_aData + 220 + 4 * part), chosen.Part(part));
  }
  EXPECT_NE(chosen.Part(2), 0u);  // the default figures wear a shirt

  // Deleting it with its code: the slot empties when the account data comes again.
  ASSERT_TRUE(GuiQuery::Click("gui_character_info_delete")) << GuiQuery::HitAtCentre("gui_character_info_delete");
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_del"));
  BRELGUIX::CWidget("gui_character_del_psw").SetText(screen->DeleteCode());
  ASSERT_TRUE(GuiQuery::Click("gui_character_del_confirm")) << GuiQuery::HitAtCentre("gui_character_del_confirm");
  ASSERT_TRUE(GuiQuery::Click("gui_character_msg_yes"));
  ASSERT_TRUE(Until([&] { return SlotId(1) == -1 && screen->SlotModel(1) == nullptr && screen->PendingRequest() == 0; }))
      << Log();
  EXPECT_TRUE(Has("character 5001 deleted from account \"tester\""));
  EXPECT_NE(screen->SlotModel(0), nullptr);

  // Right turns the selection back to the first character; playing it
  // makes it the current one.
  Press(205);
  ASSERT_TRUE(Until([&] { return screen->CurrentSlot() == 0 && screen->GetState() == 4; })) << screen->GetState();
  ASSERT_TRUE(GuiQuery::Click("gui_character_info_play")) << GuiQuery::HitAtCentre("gui_character_info_play");
  ASSERT_TRUE(Until([&] { return screen->SelectOkSlot() == 0; })) << Log();
  ASSERT_EQ(data->GetCurCharacter(), &Me());

  gui->SetStageFlag(GUI_STAGE_CHARACTER, false);  // the game goes on to the lobby
  gui->RefreshStages();
  // and into a channel, whose room list shows the menu bar that opens the
  // wardrobe: the lobby (its ground over the whole window) is put away.
  gui->SetStageFlag(GUI_STAGE_LOBBY, false);
  gui->RefreshStages();

  // The wardrobe: the jersey is opened, then worn, and its figure wears it
  // on the next frame.
  auto* cloth = dynamic_cast<CStageCloth*>(gui->GetStage(GUI_STAGE_CLOTH));
  ASSERT_NE(cloth, nullptr);
  cloth->SetMode(31);
  gui->OpenStage(GUI_STAGE_CLOTH, 3);
  cloth->Update();
  ASSERT_EQ(cloth->CurrentPart(), 3);
  ASSERT_EQ(cloth->SelectedKey(), 100);
  // The scenario's items arrive opened unless their line says not.
  EXPECT_EQ(Me().m_mapInventory.at(90001).m_aBlock[35], 0);
  EXPECT_NE(Me().m_mapInventory.at(90002).m_aBlock[35], 0);
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_Open")) << GuiQuery::HitAtCentre("gui_cloth_Open");
  ASSERT_TRUE(Until([&] { return Me().m_mapInventory.at(90001).m_aBlock[35] != 0; })) << Log();
  cloth->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_Wear")) << GuiQuery::HitAtCentre("gui_cloth_Wear");
  ASSERT_TRUE(Until([&] { return Me().m_aContainers[0][3].count(3) && Me().m_aContainers[0][3].at(3) == 90001u; }))
      << Log();
  EXPECT_TRUE(Has("equipped 90001 at 3"));
  cloth->Update();
  ASSERT_NE(cloth->Figure(), nullptr);
  EXPECT_EQ(cloth->Figure()->GetParts()[3], 1202u);
  gui->SetStageFlag(GUI_STAGE_CLOTH, false);
  gui->RefreshStages();

  // The emblem screen: the second Rookie Badge goes before the screen shows;
  // the Captain Badge is worn from the bag.
  auto* emblem = dynamic_cast<CStageEmblem*>(gui->GetStage(GUI_STAGE_EMBLEM));
  ASSERT_NE(emblem, nullptr);
  gui->OpenStage(GUI_STAGE_EMBLEM, 3);
  EXPECT_TRUE(emblem->WaitingToShow());
  ASSERT_TRUE(Until([&] {
    emblem->Update();
    return !emblem->WaitingToShow();
  })) << Log();
  EXPECT_EQ(Me().m_mapInventory.count(90004), 0u);
  EXPECT_TRUE(Has("dropped 90004"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_emblem"));
  EXPECT_EQ(emblem->Catalogue().size(), 2u);
  emblem->SelectCell(2, 0);  // bag place 101
  EXPECT_EQ(emblem->SelectedKind(), 602);
  emblem->Use();
  ASSERT_TRUE(Until([&] { return Me().m_aContainers[0][12].count(12) && Me().m_aContainers[0][12].at(12) == 90003u; }))
      << Log();
  EXPECT_TRUE(Has("equipped 90003 at 12"));
}

// A character in a club: as its data arrive after the login the club screen,
// which holds no members yet, asks for them, and the server's list fills it
// before the character is played.
TEST_F(CharacterScreenLoopbackTest, TheClubsMembersAreAskedForWhenAClubMembersDataArrive) {
  ASSERT_TRUE(server.Start("account tester\npassword letmein\nplayer 4242\ncharacters 7001 -1 -1\nlast_slot 0\n"
                           "character 7001 name Striker exp 1200 club 501\ncommunity on\nclub 501 7001 Lions\n"));
  ASSERT_NE(screen, nullptr);
  auto* club = dynamic_cast<CStageClub*>(gui->GetStage(GUI_STAGE_CLUB));
  ASSERT_NE(club, nullptr);
  club->AcceptResults(true);
  gui->OpenStage(GUI_STAGE_CHARACTER, 0);
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  g_pGameClient->SendMsg3014();
  ASSERT_TRUE(Until([&] { return club->Members().size() == 1; })) << Log();
  EXPECT_EQ(club->Members()[0].CharacterId(), 7001);
  EXPECT_EQ(club->Members()[0].Class(), 4);
  const std::vector<SClubMemberInfo>* held = club->GetClubMembers(501);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->size(), 1u);
}
