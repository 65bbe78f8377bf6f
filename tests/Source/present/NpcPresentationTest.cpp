// What the map NPCs and crowds show beyond their sounds: the state the
// types create on their marker hook, the effects they carry, the hit
// flash and a spectator's hit call, and the mission NPCs' name labels and
// speech bubbles; none of it moves the match hash.
#include <gtest/gtest.h>
#include <array>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelMath.h"
#include "Source/npc/NpcFixtures.h"
#include "actor/Ball.h"
#include "game/ThrottledEffectNode.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelBubble.h"
#include "Engine/render/ImageFile.h"
#include "Platform/TextConvert.h"
#include "actor/ActorScript.h"
#include "npc/BicycleRider.h"
#include "npc/MissionNpc.h"
#include "npc/MexicoChief.h"
#include "npc/NpcBase.h"
#include "present/NpcFigures.h"
#include "present/NpcPresentation.h"
#include "npc/Passers.h"
#include "npc/Spectators.h"
#include "npc/TempleMonks.h"
#include "NpcFiguresAccess.h"
#include "NpcPresentationAccess.h"
#include "npc/Cars.h"
#include "Source/mode/GameModeBaseAccess.h"

using namespace npctest;
// What the NPC presentation asked for and shows.
using Asked = CNpcPresentationTestAccess;

namespace {

constexpr int32_t kRiverMap = 6;

bool Has(const std::vector<std::string>& v, const char* what) {
  return std::find(v.begin(), v.end(), what) != v.end();
}

const CActorGroup* Group(SNpcClient& c, int32_t kind) {
  return dynamic_cast<const CActorGroup*>(c.mode.World().FindActor(static_cast<EMatchActorKind>(kind), 0));
}

TEST_F(InSource, MarkerHookReturnsEachTypesStandingState) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 5));
  ASSERT_TRUE(c.ok);
  struct SCase {
    int32_t group;  // actor kind of the group
    const char* name;
    const char* state;  // null: the hook creates nothing
  };
  const SCase cases[] = {
      {6, "BackAunt", "BackAuntActive"}, {6, "BicycleRider", "BicycleRiderMove"}, {6, "Couple", "CoupleSitdown"},
      {6, "SlipBoy", "SlipBoySlip"},     {6, "TourShip", "TourShipMove"},         {5, "riverboy", "RotateWaist"},
      {6, "BigMama", nullptr},
  };
  for (const SCase& k : cases) {
    const CActorGroup* g = Group(c, k.group);
    ASSERT_NE(g, nullptr) << k.name;
    auto* npc = dynamic_cast<CNpcBase*>(g->FindByName(k.name));
    ASSERT_NE(npc, nullptr) << k.name;
    CAction* a = npc->AttachMarkersToHud();
    if (k.state == nullptr) {
      EXPECT_EQ(a, nullptr) << k.name;
      continue;
    }
    ASSERT_NE(a, nullptr) << k.name;
    EXPECT_STREQ(a->GetName(), k.state);
    // Created when needed: a second call hands back the same state.
    EXPECT_EQ(npc->AttachMarkersToHud(), a) << k.name;
  }
  // The rider's hook also sets him riding forward.
  auto* rider = dynamic_cast<CBicycleRider*>(c.Npcs()->FindByName("BicycleRider"));
  ASSERT_NE(rider, nullptr);
  rider->AttachMarkersToHud();
  EXPECT_EQ(rider->Direction(), 1);
}

// The boat carries its wake 1.5 behind it every step, and a summoned
// BigMama her entrance effect until she hides again; the hash is the same
// with and without the presentation.
TEST_F(InSource, CarriedEffectsFollowTheirNpcsAndStates) {
  SNpcClient a(FourPlayerSetup(kRiverMap, 31)), b(FourPlayerSetup(kRiverMap, 31));
  ASSERT_TRUE(a.ok && b.ok);
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  const CCharacter* ship = a.Npcs()->FindByName("TourShip");
  CCharacter* mama = a.Npcs()->FindByName("BigMama");
  ASSERT_TRUE(ship != nullptr && mama != nullptr);
  for (SNpcClient* c : {&a, &b}) {
    const IMatchActor* keeper = c->mode.World().FindActor(EMatchActorKind::GoalKeeper, 1);
    ASSERT_NE(keeper, nullptr);
    const auto* k = dynamic_cast<const CCharacter*>(keeper);
    ASSERT_TRUE(c->Npcs()->SummonNpc("BigMama", k->Position() - BrelVec3(0.0f, 0.0f, 4.0f), 0.0f, k->Id(), 7000));
  }
  bool carried = false, dropped = false;
  for (int f = 0; f < 1500 && !dropped; ++f) {
    StepFrame(a.mode, nullptr, true);
    StepFrame(b.mode, nullptr, true);
    shown.AfterStep(a.mode.World());
    shown.AfterConfirmedStep(a.mode.World());
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << f;
    // The wake rides the stern bone of the boat's figure, which follows
    // the boat.
    const CThrottledEffectNode* wake =
        CNpcPresentationTestAccess::CarriedEffect(shown, ship->GroupId(), "eff_river_water");
    ASSERT_NE(wake, nullptr) << "frame " << f;
    const BrelHierarchy* stern = shown.Figures().Bone(6, ship->GroupId(), "wake");
    ASSERT_NE(stern, nullptr);
    EXPECT_EQ(wake->GetParent(), stern);
    const BrelNode* figure = shown.Figures().Body(6, ship->GroupId());
    EXPECT_NEAR((figure->GetPosition() - ship->Position()).Length(), 0.0f, 1e-3f) << "frame " << f;
    const bool has = CNpcPresentationTestAccess::CarriedEffect(shown, mama->GroupId(), "eff_bigmama_01") != nullptr;
    carried = carried || has;
    dropped = carried && !has;
  }
  EXPECT_TRUE(carried);
  EXPECT_TRUE(dropped);
  // Dropped, it waits hidden for BigMama's next summons.
  EXPECT_NE(CNpcPresentationTestAccess::KeptEffect(shown, mama->GroupId(), "eff_bigmama_01"), nullptr);
}

// The river map's cars come and go in play: each shown car takes a figure
// made with the map and gives it back when it leaves, so no car's figure
// is made in play.
TEST_F(InSource, CarsTakeTheFiguresMadeWithTheMap) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 31));
  ASSERT_TRUE(c.ok);
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  shown.Prepare(c.mode.World());
  const size_t made = CNpcFiguresTestAccess::Waiting(shown.Figures());
  ASSERT_EQ(made, kCarModelCount * 6u);
  int carsSeen = 0, lastCar = -1;
  for (int f = 0; f < 3000 && c.Npcs() != nullptr; ++f) {
    StepFrame(c.mode, nullptr, true);
    if (c.Npcs() == nullptr) break;  // the match is over
    shown.AfterStep(c.mode.World());
    shown.AfterConfirmedStep(c.mode.World());
    size_t cars = 0;
    for (int k = 0; k < c.Npcs()->Size(); ++k) {
      const CCharacter* npc = c.Npcs()->GetAt(k);
      if (dynamic_cast<const CCar*>(npc) == nullptr) continue;
      ++cars;
      if (npc->GroupId() > lastCar) {
        lastCar = npc->GroupId();
        ++carsSeen;
      }
      EXPECT_NE(shown.Figures().Body(6, npc->GroupId()), nullptr);
    }
    ASSERT_EQ(CNpcFiguresTestAccess::Waiting(shown.Figures()) + cars, made) << "frame " << f;
  }
  EXPECT_GE(carsSeen, 3);
}

// The leading passer carries the running crowd while he walks and shouts
// as each leg starts; the one who follows carries nothing.
TEST_F(InSource, LeadingPasserCarriesTheCrowd) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  SNpcClient c(FourPlayerSetup(1, 9), map.get());
  ASSERT_TRUE(c.ok);
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  std::vector<const CPassers*> passers;
  for (int k = 0; k < c.Npcs()->Size(); ++k)
    if (const auto* p = dynamic_cast<const CPassers*>(c.Npcs()->GetAt(k))) passers.push_back(p);
  ASSERT_EQ(passers.size(), 2u);
  bool carried = false;
  for (int f = 0; f < 1500 && !carried; ++f) {
    StepFrame(c.mode, nullptr, true);
    shown.AfterStep(c.mode.World());
    shown.AfterConfirmedStep(c.mode.World());
    for (const CPassers* p : passers) {
      const bool has = CNpcPresentationTestAccess::CarriedEffect(shown, p->GroupId(), "eff_npcrun") != nullptr;
      EXPECT_EQ(has, p->Leading() && StateOf(*p) == "PassersWalk") << "frame " << f;
      carried = carried || has;
    }
  }
  EXPECT_TRUE(carried);
  EXPECT_TRUE(Has(Asked::Sounds(shown), "SPT_Crowd"));
}

// A human spectator the ball bounces off calls out once per touch; the
// close-range hit that takes an NPC's drop arm flashes over him, lower
// over a dog.
TEST_F(InSource, HitCallsAndHitFlashes) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 7));
  ASSERT_TRUE(c.ok);
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  const CActorGroup* crowd = Group(c, 5);
  ASSERT_NE(crowd, nullptr);
  auto* boy = dynamic_cast<CSpectatorBase*>(crowd->FindByName("riverboy"));
  auto* dog = dynamic_cast<CSpectatorBase*>(crowd->FindByName("WangWang"));
  ASSERT_TRUE(boy != nullptr && dog != nullptr);
  CBall* ball = c.builder.Ball();
  shown.AfterConfirmedStep(c.mode.World());
  boy->TouchBall();
  shown.AfterConfirmedStep(c.mode.World());
  shown.AfterConfirmedStep(c.mode.World());  // still listed: no second call
  dog->TouchBall();  // a dog has no call
  shown.AfterConfirmedStep(c.mode.World());
  EXPECT_EQ(std::count(Asked::Sounds(shown).begin(), Asked::Sounds(shown).end(), "SPT_BoyHit"), 1);
  EXPECT_TRUE(Asked::OneShotsMade(shown).empty());

  // The ball's next free pass takes the contacts off the list.
  ball->SetCarrier(nullptr);
  StepFrame(c.mode, nullptr, true);
  ASSERT_TRUE(ball->ContactCandidates().empty());
  dog->SetArmed(true);
  shown.AfterConfirmedStep(c.mode.World());  // sees him armed, off the list
  ball->AddContactPlayer(*dog);
  dog->SetArmed(false);
  shown.AfterConfirmedStep(c.mode.World());
  EXPECT_EQ(Asked::OneShotsMade(shown), std::vector<std::string>{"play_hit_npc"});
  EXPECT_FALSE(Has(Asked::Sounds(shown), "SPT_DogHit"));
}

// A mission NPC in the map NPC group wears a blue name label over its
// place, under the HUD root; it goes with the NPC.
TEST_F(InSource, MissionNpcsWearNameLabels) {
  SNpcClient c(FourPlayerSetup(kRiverMap, 3));
  ASSERT_TRUE(c.ok);
  MapNpcRecord r;
  r.name = "MissionNPC";
  r.model = "npc_coach";
  const int before = c.Npcs()->Size();
  c.Npcs()->CreateNpcs({r});
  ASSERT_EQ(c.Npcs()->Size(), before + 1);
  CCharacter* npc = c.Npcs()->GetAt(before);
  BrelNode view("view"), hud("hud");
  CNpcPresentation shown(&view, 60);
  shown.SetHudRoot(&hud);
  shown.AfterStep(c.mode.World());
  const CHudText* label = Asked::LabelOf(shown, npc->GroupId());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::string(label->GetText().c_str()), npc->CharacterName());
  EXPECT_EQ(label->GetRenderLayer(), 790);
  ASSERT_NE(label->Target(), nullptr);
  EXPECT_NEAR((label->Target()->GetPosition() - npc->Position()).Length(), 0.0f, 1e-4f);
  const CSpeechBubble* speech = CNpcPresentationTestAccess::SpeechOf(shown, npc->GroupId());
  ASSERT_NE(speech, nullptr);
  EXPECT_FALSE(speech->IsShown());
  // The bubble hangs from 30 px left of and 50 px above the head point,
  // the label's line from 30 px left of and 40 px above it (y up): the
  // shipped picture over the bubble's rectangle leaves the label's letters
  // clear (each at most 0.7 of the font size wide, the line the font size
  // high, with a margin) for the names the missions' NPCs carry.
  yb::render::Image picture;
  std::string error;
  ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/interface/common/" +
                                            speech->GetTexture().c_str(), picture, error))
      << error;
  const BrelVec4 xy = speech->GetXY(), uv = speech->GetUV();
  const float size = label->GetSize().y, margin = 4.0f;
  for (const char* name : {"Coach", "Sander", "Lara", "Oliver"}) {
    const float wide = 0.7f * size * static_cast<float>(std::string(name).size());
    // The label's box in the bubble's own place (its origin 10 px higher).
    const float left = -margin, right = wide + margin, top = -10.0f + margin, bottom = -10.0f - size - margin;
    int covered = 0;
    for (float y = bottom; y <= top; y += 1.0f)
      for (float x = left; x <= right; x += 1.0f) {
        if (x < xy.x || x > xy.z || y > xy.y || y < xy.w) continue;
        const float u = uv.x + (x - xy.x) / (xy.z - xy.x) * (uv.z - uv.x);
        const float v = uv.y + (xy.y - y) / (xy.y - xy.w) * (uv.w - uv.y);
        const int px = std::min(picture.width - 1, static_cast<int>(u * static_cast<float>(picture.width)));
        const int py = std::min(picture.height - 1, static_cast<int>(v * static_cast<float>(picture.height)));
        const size_t at = static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px);
        if (picture.rgba[at * 4 + 3] > 16) ++covered;
      }
    EXPECT_EQ(covered, 0) << "points of " << name << "'s label under the bubble's picture";
  }
  // TALK without the panel speaks in its speech bubble; an empty TALK hides it.
  auto* mission = dynamic_cast<CMissionNPC*>(npc);
  ASSERT_NE(mission, nullptr);
  SActorCommand talk;
  talk.command = kActTalk;
  talk.text = BrelWString(u"4000");
  mission->ExecuteCommand(talk);
  shown.AfterStep(c.mode.World());
  EXPECT_TRUE(speech->IsShown());
  EXPECT_EQ(std::string(speech->GetText().c_str()), yb::Utf16ToUtf8(mission->SpeechText()));
  EXPECT_EQ(speech->GetRenderLayer(), 790);
  // Its tail to the speaker is drawn from two plain places of the shipped
  // picture: the ink round it dark, its paper the balloon's light paper.
  std::vector<std::array<int, 4>> tail;
  for (int i = 0; i < speech->GetChildCount(); ++i) {
    const auto* e = dynamic_cast<const Brel2DEntity*>(speech->GetChild(i));
    if (e == nullptr || std::string(e->GetName().c_str()) != "BubbleTail") continue;
    EXPECT_EQ(e->GetTexture(), speech->GetTexture());
    ASSERT_EQ(e->GetTextureCoords(0).size(), 3u);
    const BrelVec2 at = e->GetTextureCoords(0)[0];
    const int px = static_cast<int>(at.x * static_cast<float>(picture.width));
    const int py = static_cast<int>(at.y * static_cast<float>(picture.height));
    const uint8_t* rgba = &picture.rgba[(static_cast<size_t>(py) * static_cast<size_t>(picture.width) +
                                         static_cast<size_t>(px)) * 4];
    tail.push_back({rgba[0], rgba[1], rgba[2], rgba[3]});
  }
  ASSERT_EQ(tail.size(), 2u);  // ink, then paper
  EXPECT_GT(tail[0][3], 200);
  EXPECT_GT(tail[1][3], 200);
  EXPECT_LT(tail[0][0] + tail[0][1] + tail[0][2] + 300, tail[1][0] + tail[1][1] + tail[1][2]);
  mission->ExecuteCommand(SActorCommand{kActTalk, {}});
  shown.AfterStep(c.mode.World());
  EXPECT_FALSE(speech->IsShown());
  // EFFECT shows its screen effect from a confirmed step (a predicted one
  // shows nothing); the next one takes its place, an empty one only clears.
  SActorCommand effect;
  effect.command = kActEffect;
  for (const char16_t* name : {u"eff_star", u"eff_ring"}) {
    effect.text = BrelWString(name);
    c.mode.World().Events().Begin(false);
    mission->ExecuteCommand(effect);
    shown.AfterConfirmedStep(c.mode.World());
    EXPECT_EQ(Asked::ScriptEffect(shown) != nullptr, name != std::u16string(u"eff_star"));
    c.mode.World().Events().Begin(true);
    mission->ExecuteCommand(effect);
    shown.AfterConfirmedStep(c.mode.World());
    const CThrottledEffectNode* screen = Asked::ScriptEffect(shown);
    ASSERT_NE(screen, nullptr);
    // Under the HUD root.
    ASSERT_NE(screen->GetParent(), nullptr);
    EXPECT_EQ(static_cast<const void*>(screen->GetParent()->GetParent()), static_cast<const void*>(&hud));
    EXPECT_EQ(Asked::OneShotsMade(shown).back(), yb::Utf16ToUtf8(name));
  }
  c.mode.World().Events().Begin(true);
  mission->ExecuteCommand(SActorCommand{kActEffect, {}});
  shown.AfterConfirmedStep(c.mode.World());
  EXPECT_EQ(Asked::ScriptEffect(shown), nullptr);
  // No label over the other NPCs.
  EXPECT_EQ(Asked::LabelOf(shown, c.Npcs()->FindByName("BackAunt")->GroupId()), nullptr);
  const int32_t id = npc->GroupId();
  npc->SetKeep(false);
  c.Npcs()->RemoveActors();
  ASSERT_EQ(c.Npcs()->Size(), before);
  shown.AfterStep(c.mode.World());
  EXPECT_EQ(Asked::LabelOf(shown, id), nullptr);
}

// The chief monk's summons swings the temple gate open (its own
// animation, forward, with the opening sound); his going home swings it
// shut from where it stands.
TEST_F(InSource, TempleGateSwingsWithTheChiefMonk) {
  SNpcClient c(FourPlayerSetup(3, 11));  // the temple map
  auto* monk = c.ok ? dynamic_cast<CChiefMonk*>(c.Npcs()->FindByName("ChiefMonk")) : nullptr;
  ASSERT_NE(monk, nullptr);
  BrelModelNode gate(BrelString("./Resource/map/temple/model/bg03_shaolinsi_door.model"));
  ASSERT_NE(gate.GetSubNode("hinge_l"), nullptr);
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  shown.SetMapNodeFinder([&gate](const char* name) -> BrelNode* {
    return std::string(name) == "bg03_shaolinsi_door" ? &gate : nullptr;
  });
  shown.AfterConfirmedStep(c.mode.World());
  EXPECT_EQ(gate.GetAnimation("bg03_shaolinsi_door"), nullptr);  // shut from the start: nothing plays
  ASSERT_TRUE(c.Npcs()->SummonNpc("ChiefMonk", BrelVec3(), 0.0f, 1, 7001));
  StepFrame(c.mode, nullptr, true);
  shown.AfterConfirmedStep(c.mode.World());
  const BrelAnimationController* swing = gate.GetAnimation("bg03_shaolinsi_door");
  ASSERT_NE(swing, nullptr);
  EXPECT_TRUE(swing->IsPlaying());
  EXPECT_FLOAT_EQ(swing->GetSpeed(), 1.0f);
  EXPECT_FALSE(swing->IsLoop());
  for (int i = 0; i < 30; ++i) gate.Update(1.0f / 60.0f, true, true);
  const float opened = swing->GetTime();
  EXPECT_GT(opened, 0.0f);
  monk->GoHome();
  shown.AfterConfirmedStep(c.mode.World());
  EXPECT_FLOAT_EQ(swing->GetSpeed(), -1.0f);
  EXPECT_FLOAT_EQ(swing->GetTime(), opened);
  EXPECT_EQ(Asked::Sounds(shown), (std::vector<std::string>{"ACA_OpenGate", "ACA_CloseGate"}));
}

// The goal board's shader shows the picture of the chief's last reaction.
TEST_F(InSource, GoalBoardShaderShowsTheChiefsPicture) {
  SNpcClient c(FourPlayerSetup(2, 13));  // the beach map
  auto* chief = c.ok ? dynamic_cast<CMexicoChief*>(c.Npcs()->FindByName("MexicoChief")) : nullptr;
  ASSERT_NE(chief, nullptr);
  EXPECT_EQ(std::string(chief->BoardNode().GetName().c_str()), "Nme_goal");
  BrelNode view("view");
  CNpcPresentation shown(&view, 60);
  const auto texture = [] {
    BrelSharedPtr<BrelShader> shader = BrelShaderManager::GetSingleton().GetByName("goal/goal", BrelString());
    return std::string(shader->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetTextureName().c_str());
  };
  for (const char* picture : {"goal1.jpg", "goal0.jpg"}) {
    chief->SetBoardPicture(picture);
    shown.AfterStep(c.mode.World());
    EXPECT_EQ(Asked::BoardPicture(shown), picture);
    EXPECT_EQ(texture(), picture);
  }
}

}  // namespace

// The coach's speech fills its bubble in lines instead of running off it.
TEST(NpcSpeech, WrapsAtSpacesWithinTheBubblesWidth) {
  struct Case {
    const char16_t* text;
    size_t width;
    const char16_t* wrapped;
  };
  const Case cases[] = {
      {u"Off you go: the flags in order, then the item.", 16, u"Off you go: the\nflags in order,\nthen the item."},
      {u"short", 24, u"short"},
      {u"a  b", 24, u"a b"},                                 // runs of spaces fold
      {u"unbreakableword x", 5, u"unbreakableword\nx"},     // a long word keeps its own line
      {u"one\ntwo three", 7, u"one\ntwo\nthree"},          // its own line feeds stay
      {u"", 24, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapSpeech(c.text, c.width), std::u16string(c.wrapped));
}
