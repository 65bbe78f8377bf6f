// The crowds in a real match of the river map: the ball stays with an NPC
// or spectator that holds it, and the dog item sends the crowd's dog after
// a player of the other team, both clients (one rolling back and one
// presenting the chase) alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NpcFixtures.h"
#include "Engine/gui/GuiSystem.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "data/DataServices.h"
#include "gui/hud/MatchPresentation.h"
#include "present/GameModePresentation.h"
#include "npc/NpcBase.h"
#include "present/NpcFigures.h"
#include "present/NpcPresentation.h"
#include "Source/present/NpcPresentationAccess.h"
#include "npc/SlipBoy.h"
#include "npc/Spectators.h"
#include "Source/mode/GameModeBaseAccess.h"

using namespace npctest;
// What the NPC presentation asked for and shows.
using Asked = CNpcPresentationTestAccess;

namespace {

constexpr int32_t kRiverMap = 6;

CSpectatorGroup* MapCrowd(SNpcClient& c) {
  return dynamic_cast<CSpectatorGroup*>(c.mode.World().FindActor(EMatchActorKind::Spectators, 0));
}

CSpectatorBase* Spectator(const CActorGroup* g, const std::string& name) {
  if (g == nullptr) return nullptr;
  return dynamic_cast<CSpectatorBase*>(g->FindByName(name));
}

// Idle frames until the match runs (the kick-off wait), bounded.
bool RunUntilPlaying(SNpcClient& c) {
  for (int i = 0; i < 2000 && !c.builder.Context().Running(); ++i) StepFrame(c.mode, nullptr, true);
  return c.builder.Context().Running();
}

TEST_F(InSource, RiverMatchLoadsBothCrowds) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 5));
  ASSERT_TRUE(c.ok);
  const CSpectatorGroup* crowd = MapCrowd(c);
  ASSERT_NE(crowd, nullptr);
  EXPECT_EQ(crowd->Size(), 4);
  EXPECT_NE(Spectator(crowd, "WangWang"), nullptr);
  const auto* common = dynamic_cast<const CActorGroup*>(c.mode.World().FindActor(static_cast<EMatchActorKind>(8), 0));
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->Size(), 2);
  EXPECT_EQ(common->GetAt(0)->GetActorKind(), 8);
  // The seats the crowd sits on are the register the aunt asks.
  const CMapNpcGroup* npcs = c.Npcs();
  ASSERT_NE(npcs, nullptr);
  for (int i = 0; i < crowd->Size(); ++i) {
    const auto* s = dynamic_cast<const CSpectator*>(crowd->GetAt(i));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(npcs->IsSeatTaken(s->SeatIndex())) << s->CharacterName();
  }
}

TEST_F(InSource, BallStaysWithTheNpcThatHoldsIt) {
  struct Case {
    const char* what;
    bool spectator;  // a crowd figure catching, else a map NPC made the carrier
  } cases[] = {{"crowd catch", true}, {"map NPC", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SMatchSetup setup = FourPlayerSetup(kRiverMap, 17);
    setup.slots.resize(1);
    SNpcClient c(setup);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(RunUntilPlaying(c));
    CBall* ball = c.builder.Ball();
    ASSERT_NE(ball, nullptr);
    CCharacter* holder = nullptr;
    if (k.spectator) {
      CSpectatorBase* boy = Spectator(MapCrowd(c), "riverboy");
      ASSERT_NE(boy, nullptr);
      boy->CatchBall();
      holder = boy;
    } else {
      holder = c.Npcs()->FindByName("BigMama");
      ASSERT_NE(holder, nullptr);
      ball->SetCarrier(holder);
    }
    ASSERT_EQ(ball->Holder(), holder);
    for (int i = 0; i < 3; ++i) StepFrame(c.mode, nullptr, true);
    EXPECT_EQ(ball->Holder(), holder);
    EXPECT_EQ(ball->HolderId(), holder->Id());
    // In the carrier's hands, a metre over its hold point.
    const BrelVec3 d = ball->SimPosition() - holder->HoldPoint() - BrelVec3(0.0f, 1.0f, 0.0f);
    EXPECT_LT(d.x * d.x + d.y * d.y + d.z * d.z, 1e-6f);
  }
}

TEST_F(InSource, DogItemSendsTheDogAfterAnOpponent) {
  SMatchSetup setup = FourPlayerSetup(kRiverMap, 23);
  setup.items.enabled = true;
  setup.items.players.push_back(SMatchPlayerItems{1, 0, {6004, 0, 0}});
  SNpcClient a(setup), b(setup);
  ASSERT_TRUE(a.ok && b.ok);
  ASSERT_TRUE(RunUntilPlaying(a));
  ASSERT_TRUE(RunUntilPlaying(b));
  for (SNpcClient* c : {&a, &b}) {
    auto* user = dynamic_cast<CPlayer*>(c->mode.World().FindPlayer(1));
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->ApplyItemEffect(6004), 0);
    StepFrame(c->mode, nullptr, true);
  }
  CSpectatorBase* dog = Spectator(MapCrowd(a), "WangWang");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(StateOf(*dog), "Run");
  CCharacter* chased = dog->TargetActor();
  ASSERT_NE(chased, nullptr);
  EXPECT_NE(chased->Team(), 0);
  // Only the dog runs; a second send while it chases changes nothing.
  EXPECT_EQ(Spectator(MapCrowd(a), "riverboy")->TargetActor(), nullptr);
  EXPECT_FALSE(dog->RunToTargetActor(chased, 6004));

  // Client a shows the crowd; that never moves its hash.
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  bool locked = false, fell = false, home = false, marked = false;
  for (uint32_t f = 1; f <= 1500 && !home; ++f) {
    StepFrame(a.mode, nullptr, true);
    shown.AfterStep(a.mode.World());
    shown.AfterConfirmedStep(a.mode.World());
    marked = marked || Asked::ShowsChaseMark(shown);
    if (f % 5 == 0) {
      b.mode.SaveMatchState();
      for (int k = 0; k < 4; ++k) StepFrame(b.mode, nullptr, false);
      b.mode.RestoreMatchState();
    }
    StepFrame(b.mode, nullptr, true);
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << f;
    const std::string victim = chased->GetAction(0) != nullptr ? chased->GetAction(0)->GetName() : "";
    locked = locked || victim == "Locked";
    fell = fell || victim == "FallOver";
    home = fell && StateOf(*dog) == "RotateWaist";
  }
  EXPECT_TRUE(locked);
  EXPECT_TRUE(fell);
  EXPECT_TRUE(home);  // back on a seat after the bite
  EXPECT_EQ(dog->TargetActor(), nullptr);
  EXPECT_TRUE(marked);
  EXPECT_FALSE(Asked::ShowsChaseMark(shown));
  const auto has = [](const std::vector<std::string>& v, const char* what) {
    return std::find(v.begin(), v.end(), what) != v.end();
  };
  // The skateboarder rolls on the same map.
  for (const char* sound : {"ITM_Itemdog_2", "ITM_Itemdog_3", "SPT_Skateboard"})
    EXPECT_TRUE(has(Asked::Sounds(shown), sound)) << sound;
  for (const char* effect : {"eff_dog_man_cloud", "eff_dog_hitting"})
    EXPECT_TRUE(has(Asked::OneShotsMade(shown), effect)) << effect;
}

}  // namespace

namespace {

// A pitch reset during the half-time break puts the dog on the ball's
// start spot with the ball, playing; the people go back to their seats.
TEST_F(InSource, HalfTimeResetGivesTheDogTheBall) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 29));
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(RunUntilPlaying(c));
  CSpectatorGroup* crowd = MapCrowd(c);
  ASSERT_NE(crowd, nullptr);
  auto* dog = dynamic_cast<CSpectator*>(crowd->FindByName("WangWang"));
  auto* boy = dynamic_cast<CSpectator*>(crowd->FindByName("riverboy"));
  ASSERT_TRUE(dog != nullptr && boy != nullptr);
  CBall* ball = c.builder.Ball();
  ball->SetCarrier(nullptr);
  c.mode.World().Flow().phase = kPhaseHalfTime;
  crowd->ResetForKickOff(c.mode.World(), false);
  StepFrame(c.mode, nullptr, true);
  EXPECT_EQ(StateOf(*dog), "PlayBall");
  EXPECT_EQ(ball->Holder(), dog);
  const BrelVec3 start = crowd->BallStart();
  EXPECT_NEAR(dog->Position().x, start.x, 1e-4f);
  EXPECT_NEAR(dog->Position().z, start.z, 1e-4f);
  EXPECT_NEAR(boy->Position().x, boy->Seat().position.x, 1e-4f);
  EXPECT_NEAR(boy->Position().z, boy->Seat().position.z, 1e-4f);
}

}  // namespace

namespace {

// The camera follows a summoned BigMama until she strikes; her hit shakes
// it on frames 32, 46 and 98 of its animation (headless the animation has
// no frames: the test walks its clock).
TEST_F(InSource, CameraFollowsBigMamaAndShakesWithHerHit) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 31));
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(RunUntilPlaying(c));
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  int shakes = 0;
  std::vector<const CCharacter*> followed;
  shown.SetCameraFollow([&followed](const CCharacter* npc) { followed.push_back(npc); });
  shown.SetCameraShake([&shakes](int32_t frames, float amplitude) {
    EXPECT_EQ(frames, 10);
    EXPECT_FLOAT_EQ(amplitude, 0.5f);
    ++shakes;
  });
  const auto* keeper = dynamic_cast<const CGoalKeeper*>(c.mode.World().FindActor(EMatchActorKind::GoalKeeper, 1));
  ASSERT_NE(keeper, nullptr);
  ASSERT_TRUE(c.Npcs()->SummonNpc("BigMama", keeper->Position() - BrelVec3(4.0f, 0.0f, 0.0f), 0.0f, keeper->Id(), 7000));
  CCharacter* mama = c.Npcs()->FindByName("BigMama");
  bool hit = false;
  float clock = 0.0f;
  for (int f = 0; f < 1200 && !(hit && StateOf(*mama) != "BigMamaHit"); ++f) {
    StepFrame(c.mode, nullptr, true);
    if (StateOf(*mama) == "BigMamaHit") mama->SetAnimTime(clock += 2.0f);
    shown.AfterStep(c.mode.World());
    shown.AfterConfirmedStep(c.mode.World());
    hit = hit || StateOf(*mama) == "BigMamaHit";
  }
  EXPECT_TRUE(hit);
  EXPECT_GT(clock, 98.0f);
  EXPECT_EQ(shakes, 3);
  EXPECT_EQ(Asked::ShakesAsked(shown), shakes);
  // The camera went to her at the summons and back when she struck.
  EXPECT_EQ(followed, (std::vector<const CCharacter*>{mama, nullptr}));
}

}  // namespace

namespace {

// What an NPC says reaches the chat panel as a local line, from confirmed
// steps only: a predicted step that is replayed says nothing twice.
TEST_F(InSource, NpcLinesReachTheChatFromConfirmedStepsOnly) {
  std::vector<std::u16string> lines;
  std::vector<int> kinds;
  SDataServices services;
  services.ShowChatLine = [&](const std::u16string& sender, const std::u16string& text, int kind) {
    lines.push_back(sender + u": " + text);
    kinds.push_back(kind);
  };
  SetDataServices(services);
  SNpcClient c(FourPlayerSetup(kRiverMap, 37));
  ASSERT_TRUE(c.ok);
  CMapNpcGroup* npcs = c.Npcs();
  ASSERT_NE(npcs, nullptr);
  StepFrame(c.mode, nullptr, true);
  npcs->Say(u"Coach", u"keep passing", CMapNpcGroup::SAY_PLAIN);
  npcs->Say(u"Coach", u"");
  c.mode.SaveMatchState();
  StepFrame(c.mode, nullptr, false);
  npcs->Say(u"Coach", u"predicted");
  c.mode.RestoreMatchState();
  StepFrame(c.mode, nullptr, true);
  npcs->Say(u"Coach", u"again");
  ResetDataServices();
  // The kind goes with the line: the coach's lines take no prefix, the
  // scripted NPCs' are normal lines.
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"Coach: keep passing", u"Coach: again"}));
  EXPECT_EQ(kinds, (std::vector<int>{CMapNpcGroup::SAY_PLAIN, CMapNpcGroup::SAY_NORMAL}));
}

}  // namespace

namespace {

// The skateboard hangs under the named node of the skater's model and
// follows a restore back there.
TEST_F(InSource, SkateboardFollowsItsSubNodeAcrossRestore) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 41));
  ASSERT_TRUE(c.ok);
  auto* boy = dynamic_cast<CSlipBoy*>(c.Npcs()->FindByName("SlipBoy"));
  ASSERT_NE(boy, nullptr);
  // Headless models have no sub-nodes: no board shows.
  EXPECT_EQ(boy->Board().GetParent(), nullptr);
  auto* skating = new BrelNode("slip_board");
  auto* carried = new BrelNode("slip_boards");
  boy->AddChild(skating);
  boy->AddChild(carried);
  boy->MoveBoard("slip_board");
  EXPECT_EQ(boy->Board().GetParent(), skating);
  c.mode.SaveMatchState();
  boy->MoveBoard("slip_boards");
  EXPECT_EQ(boy->Board().GetParent(), carried);
  c.mode.RestoreMatchState();
  EXPECT_EQ(boy->BoardAt(), "slip_board");
  EXPECT_EQ(boy->Board().GetParent(), skating);
}

}  // namespace

namespace {

float Distance(const BrelVec3& a, const BrelVec3& b) { return (a - b).Length(); }

// A ball a spectator or a map NPC holds is drawn at its figure's "ball"
// bone while the simulated ball stays in the holder's hands (the hash is a
// bare client's); thrown, it is drawn where it flies; a rollback to the
// hold draws it at the restored holder's bone again.
TEST_F(InSource, HeldBallIsDrawnAtTheHoldersBallBone) {
  struct Case {
    const char* what;
    bool spectator;
  } cases[] = {{"crowd catch", true}, {"map NPC", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BRELGUI::CGuiSystem::Get().Reset();
    SMatchSetup setup = FourPlayerSetup(kRiverMap, 17);
    setup.slots.resize(1);
    SNpcClient c(setup), bare(setup);
    ASSERT_TRUE(c.ok && bare.ok);
    ASSERT_TRUE(RunUntilPlaying(c) && RunUntilPlaying(bare));
    CModePresentation* scene = c.mode.BuildPresentation();
    ASSERT_NE(scene, nullptr);
    CMatchPresentation pres;
    pres.Begin(c.mode);
    ASSERT_NE(pres.BallPart(), nullptr);
    CBall* ball = c.builder.Ball();
    const auto holderOf = [&](SNpcClient& on) -> CCharacter* {
      if (k.spectator) return Spectator(MapCrowd(on), "riverboy");
      return on.Npcs()->FindByName("BigMama");
    };
    const auto hold = [&](SNpcClient& on) {
      CCharacter* h = holderOf(on);
      if (k.spectator)
        static_cast<CSpectatorBase*>(h)->CatchBall();
      else
        on.builder.Ball()->SetCarrier(h);
    };
    const auto show = [&] {
      scene->AfterStep();
      pres.Frame();
    };
    const auto drawn = [&] {
      return pres.BallPart()->Model()->GetPosition() + BrelVec3(0.0f, ball->Radius(), 0.0f);
    };
    const auto boneOf = [&](const CCharacter& h) {
      const CNpcFigures& figures = scene->Npcs()->Figures();
      BrelVec3 at(-99.0f, -99.0f, -99.0f);
      EXPECT_TRUE(figures.HeldBallAt(h, at));
      return at;
    };
    hold(c);
    hold(bare);
    for (int i = 0; i < 3; ++i) {
      StepFrame(c.mode, nullptr, true);
      StepFrame(bare.mode, nullptr, true);
      show();
    }
    ASSERT_EQ(ball->Holder(), holderOf(c));
    const BrelVec3 bone = boneOf(*ball->Holder());
    EXPECT_LT(Distance(drawn(), bone), 1e-4f);
    EXPECT_GT(Distance(bone, ball->SimPosition()), 0.05f);  // the bone, not the hands
    EXPECT_EQ(c.mode.World().Hash(), bare.mode.World().Hash());
    // The figure's bone as the figure stands: its place, turn and bind pose.
    const BrelNode* boneNode =
        dynamic_cast<const BrelNode*>(scene->Npcs()->Figures().Bone(k.spectator ? 5 : 6, ball->Holder()->GroupId(), "ball"));
    ASSERT_NE(boneNode, nullptr);
    EXPECT_LT(Distance(boneNode->ComputeWorldMatrix().GetTranslation(), bone), 1e-4f);

    // Thrown on a predicted branch: drawn at the simulated ball.
    c.mode.SaveMatchState();
    if (k.spectator)
      static_cast<CSpectatorBase*>(ball->Holder())->ReleaseBallTowards(BrelVec3());
    else
      ball->SetCarrier(nullptr);
    StepFrame(c.mode, nullptr, false);
    show();
    ASSERT_EQ(ball->Holder(), nullptr);
    EXPECT_LT(Distance(drawn(), ball->SimPosition()), 1e-4f);
    // Rolled back: the restored holder has it again, drawn at its bone.
    c.mode.RestoreMatchState();
    StepFrame(c.mode, nullptr, true);
    StepFrame(bare.mode, nullptr, true);
    show();
    ASSERT_NE(ball->Holder(), nullptr);
    EXPECT_EQ(ball->Holder(), holderOf(c));
    EXPECT_LT(Distance(drawn(), boneOf(*ball->Holder())), 1e-4f);
    EXPECT_EQ(c.mode.World().Hash(), bare.mode.World().Hash());
    pres.End();
    c.mode.ReleasePresentation();
    BRELGUI::CGuiSystem::Get().Reset();
  }
}

}  // namespace
