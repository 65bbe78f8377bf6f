/*
 * Checks what a player's on-screen parts do as his state changes. The tests hand SPlayerLook
 * snapshots to a CPlayerPresentation, first in the constructor and then through Update, and read
 * the resulting nodes back. Update also takes the local player's look, which may be null, and the
 * shared context with its text lookup, sound callback and mode state. The expression lookup is a
 * free function and is tested on a table alone.
 */
#include <gtest/gtest.h>

#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelHud.h"
#include "present/PlayerPresentation.h"

namespace {

// The name is derived from the id, so id 1 gives "p1". Height is 0, and fields not set here keep
// the defaults of SPlayerLook until a test changes them.
SPlayerLook Look(int32_t id, int32_t team, float x, float z) {
  SPlayerLook l;
  l.id = id;
  l.team = team;
  l.name = "p" + std::to_string(id);
  l.position = BrelVec3(x, 0, z);
  return l;
}

// Holds the two parents a presentation attaches to. A presentation declared after the fixture is
// destroyed before it, while both parents still exist. The sound callback captures this, so a
// copied fixture would still record into the original's list.
struct Fixture {
  BrelNode world{"world"};
  Brel2DView hud{"hud"};
  SPresentationContext ctx;
  std::vector<std::string> sounds;
  Fixture() {
    ctx.text = [](int32_t id) { return id == 3701 ? std::string("Pass!") : std::to_string(id); };
    ctx.sound = [this](const char*, const char* name, const BrelVec3&) { sounds.push_back(name); };
  }
};

}  // namespace

TEST(PlayerPresentation, PartsByTeamOnTheHudLayer) {
  Fixture f;
  CPlayerPresentation blue(Look(1, 0, 0, 0), &f.world, &f.hud, 1);
  // Without the fourth argument that blue was given, no chat icon is built, as the null check
  // below expects.
  CPlayerPresentation red(Look(2, 1, 0, 0), &f.world, &f.hud);
  EXPECT_EQ(blue.NameLabel()->GetText(), "p1");
  // The labels in the jerseys' hues (Resource/xml/TeamKit.xml: 2850C8 and
  // C82828) at full brightness, readable over the pitch.
  EXPECT_EQ(blue.NameLabel()->GetColor(), BrelColor(0x28 / 200.0f, 0x50 / 200.0f, 1, 1));
  // Dividing by 200 (0xC8), the largest channel, lifts that channel to 1 and keeps the hue: 0x28
  // is 40, so 40 / 200 = 0.2.
  EXPECT_EQ(red.NameLabel()->GetColor(), BrelColor(1, 0x28 / 200.0f, 0x28 / 200.0f, 1));
  EXPECT_EQ(blue.NameLabel()->GetRenderLayer(), 790);
  EXPECT_EQ(blue.FootArrow()->GetName(), "play_foot_arrow_blue");
  EXPECT_EQ(red.FootArrow()->GetName(), "play_foot_arrow_red");
  ASSERT_NE(blue.ChatIcon(), nullptr);
  EXPECT_FALSE(blue.ChatIcon()->IsRender());  // built, then switched off
  EXPECT_EQ(red.ChatIcon(), nullptr);
  EXPECT_FALSE(blue.Bubble()->IsShown());
  EXPECT_FALSE(blue.PassMarker()->IsRender());
}

// Every player, computer or person, own side or not, stands on his team's
// ring (the players wear their own clothes: the ring tells the sides), and
// it goes with him; a player of no team has none.
TEST(PlayerPresentation, EveryPlayerStandsOnHisTeamsRing) {
  Fixture f;
  const SPlayerLook me = Look(1, 0, 0, 0);
  const struct {
    int32_t team;
    const char* ring;
  } cases[] = {{0, "play_teammate_blue"}, {1, "play_teammate_red"}, {-1, nullptr}};
  for (const auto& c : cases) {
    CPlayerPresentation p(Look(2, c.team, 3, 4), &f.world, &f.hud);
    if (c.ring == nullptr) {
      EXPECT_EQ(p.FootRing(), nullptr);
      continue;
    }
    ASSERT_NE(p.FootRing(), nullptr) << c.team;
    EXPECT_EQ(p.FootRing()->GetName(), c.ring);
    // The place differs from the one given to the constructor, so the ring's position below can
    // only come from this update.
    p.Update(Look(2, c.team, -6, 9), &me, f.ctx);
    EXPECT_TRUE(p.FootRing()->IsRender()) << c.team;
    // The ring lies 0.01 above the player's height of 0.
    EXPECT_EQ(p.FootRing()->GetPosition(), BrelVec3(-6, 0.01f, 9));
  }
}

// The local player stands at the origin, so z is the distance between the two. Exactly 5 still
// hides the arrow and 5.01 shows it; at 8 it stays hidden for the other team or in mode state 4.
TEST(PlayerPresentation, TeammateArrowBeyondFiveUnits) {
  Fixture f;
  const SPlayerLook me = Look(1, 0, 0, 0);
  CPlayerPresentation mate(Look(2, 0, 0, 5), &f.world, &f.hud);
  const struct {
    float z;
    int team;
    int modeState;
    bool shown;
  } cases[] = {{5, 0, 0, false}, {5.01f, 0, 0, true}, {8, 1, 0, false}, {8, 0, 4, false}};
  for (const auto& c : cases) {
    f.ctx.modeState = c.modeState;
    mate.Update(Look(2, c.team, 0, c.z), &me, f.ctx);
    EXPECT_EQ(mate.FootArrow()->IsRender(), c.shown) << c.z;
  }
  mate.Update(Look(2, 0, 0, 8), &me, f.ctx);
  // The last case left mode state 4 in the shared context, which would keep the arrow hidden in
  // the checks that follow.
  f.ctx.modeState = 0;
  mate.Update(Look(2, 0, 0, 8), &me, f.ctx);
  // The arrow lies 1.2 from the local player towards the teammate, not at the teammate's own place
  // at z = 8.
  EXPECT_NEAR(mate.FootArrow()->GetPosition().z, 1.2f, 1e-5);
  // Without a local player there is no arrow.
  mate.Update(Look(2, 0, 0, 8), nullptr, f.ctx);
  EXPECT_FALSE(mate.FootArrow()->IsRender());
}

// Which name a crowd places first: the own player's, holding the ball or
// not, then the holder's; the rest by nearness alone.
TEST(PlayerPresentation, TheOwnAndTheHoldersNamesComeFirst) {
  Fixture f;
  const SPlayerLook me = Look(1, 0, 0, 0);
  CPlayerPresentation p(Look(1, 0, 0, 0), &f.world, &f.hud);
  // The rank follows the look passed to Update, not the id given at construction. Being the own
  // player needs a local look with the same id: id 1 holding the ball ranks as mere holder when
  // there is no local player.
  const struct {
    int32_t id;
    bool holds;
    bool local;
    int32_t rank;
  } cases[] = {
      {1, false, true, CHudText::kFirstOwn},   {1, true, true, CHudText::kFirstOwn},
      {2, true, true, CHudText::kFirstHolder}, {2, false, true, CHudText::kFirstNone},
      {1, true, false, CHudText::kFirstHolder}, {2, false, false, CHudText::kFirstNone},
  };
  for (const auto& c : cases) {
    SPlayerLook look = Look(c.id, 0, 0, 2);
    look.holdsBall = c.holds;
    p.Update(look, c.local ? &me : nullptr, f.ctx);
    EXPECT_EQ(p.NameLabel()->Precedence(), c.rank) << c.id << " " << c.holds << " " << c.local;
  }
}

TEST(PlayerPresentation, EmoteBubbleFollowsTheSimulationsText) {
  Fixture f;
  SPlayerLook me = Look(1, 0, 0, 0);
  CPlayerPresentation p(me, &f.world, &f.hud);
  me.emoteText = 3701;
  p.Update(me, &me, f.ctx);
  EXPECT_TRUE(p.Bubble()->IsShown());
  EXPECT_EQ(p.Bubble()->GetText(), "Pass!");
  me.emoteText = -1;  // the countdown ran out
  p.Update(me, &me, f.ctx);
  EXPECT_FALSE(p.Bubble()->IsShown());
  // Script texts append and go after their frames.
  p.Say("Go", 2);
  // Appending does not add up the lifetimes: after two calls with 2 frames, the first update still
  // shows "Go!" and the second hides it. The emote text of -1 in those updates does not cut the
  // script text short.
  p.Say("!", 2);
  EXPECT_EQ(p.Bubble()->GetText(), "Go!");
  p.Update(me, &me, f.ctx);
  EXPECT_TRUE(p.Bubble()->IsShown());
  p.Update(me, &me, f.ctx);
  EXPECT_FALSE(p.Bubble()->IsShown());
}

TEST(PlayerPresentation, ItemIconsFollowTheCarriedItems) {
  Fixture f;
  SPlayerLook me = Look(1, 0, 0, 0);
  me.items = {6003, 7001};
  CPlayerPresentation p(me, &f.world, &f.hud);
  ASSERT_EQ(p.ItemMarkers().size(), 2u);
  // The picture's name is the item id padded to five digits, so 7001 becomes 07001.
  EXPECT_EQ(p.ItemMarkers()[1]->GetTexture(), "07001i.png");
  EXPECT_FLOAT_EQ(p.ItemMarkers()[1]->Offset().x, 40);
  EXPECT_FLOAT_EQ(p.ItemMarkers()[0]->GetScale(), 0.75f);
  me.items = {7001};
  p.Update(me, &me, f.ctx);
  ASSERT_EQ(p.ItemMarkers().size(), 1u);
  EXPECT_EQ(p.ItemMarkers()[0]->GetTexture(), "07001i.png");
  // Icons sit by their place in the list, the first at 15 and the second at 40. With 6003 gone,
  // 7001 moves up from 40 to 15.
  EXPECT_FLOAT_EQ(p.ItemMarkers()[0]->Offset().x, 15);
}

TEST(PlayerPresentation, MaxFuryEffectSoundOnceAndPassMarker) {
  Fixture f;
  SPlayerLook me = Look(1, 0, 0, 0);
  CPlayerPresentation p(me, &f.world, &f.hud);
  me.fury = 1000;
  p.Update(me, &me, f.ctx);
  // The repeated update at full fury must not play the sound again; the list below holds it once.
  p.Update(me, &me, f.ctx);
  ASSERT_NE(p.MaxFury(), nullptr);
  EXPECT_EQ(p.MaxFury()->GetName(), "eff_player_max_fury");
  EXPECT_EQ(f.sounds, std::vector<std::string>{"ACA_FullFury"});
  EXPECT_EQ(p.ExpressionFrame(), 8);
  me.fury = 950;
  p.Update(me, &me, f.ctx);
  EXPECT_EQ(p.MaxFury(), nullptr);
  // The pass-target marker only for the local player's team.
  me.passTarget = true;
  SPlayerLook other = Look(9, 1, 3, 3);
  p.Update(me, &other, f.ctx);
  EXPECT_FALSE(p.PassMarker()->IsRender());
  p.Update(me, &me, f.ctx);
  EXPECT_TRUE(p.PassMarker()->IsRender());
}

// The last key whose frame is not after the given time wins: with keys at 0, 10 and 20, time 15
// gives shader 4 and time 20 already gives 7. The last argument is the fallback, returned for an
// unknown name or a time before the first key, as with "late" at 10 when its only key is at 30.
TEST(PlayerPresentation, ExpressionKeysFromTheBack) {
  CGrowArray<SExpression> table;
  SExpression row;
  row.Name = "win3";
  for (auto [shader, frame] : {std::pair{1, 0}, {4, 10}, {7, 20}}) row.Frames.Append({shader, frame});
  table.Append(row);
  EXPECT_EQ(ExpressionFrameAt(table, "win3", 15.0f, 0), 4);
  EXPECT_EQ(ExpressionFrameAt(table, "win3", 20.0f, 0), 7);
  EXPECT_EQ(ExpressionFrameAt(table, "win3", 0.0f, 3), 1);
  EXPECT_EQ(ExpressionFrameAt(table, "breathing", 15.0f, 3), 3);
  SExpression late;
  late.Name = "late";
  late.Frames.Append({5, 30});
  table.Append(late);
  EXPECT_EQ(ExpressionFrameAt(table, "late", 10.0f, 2), 2);
}

TEST(PlayerPresentation, LabelFollowsThePlayerOnScreen) {
  BrelCamera cam;
  cam.SetFov(90);
  cam.SetAspect(800.0f / 600);
  cam.SetClip(0.1f, 1000);
  cam.Update(0, true, true);
  BrelCamera::SetCurrent(&cam);
  Fixture f;
  SPlayerLook me = Look(1, 0, 0, 10);
  me.position.y = -1.5f;
  CPlayerPresentation p(me, &f.world, &f.hud);
  p.Update(me, &me, f.ctx);
  // The label's screen position is read only after RenderBegin, with the camera already current. A
  // player at x = 0 straight ahead projects to the middle of an 800 wide picture, 400, and the
  // label starts 30 left of it.
  p.NameLabel()->RenderBegin();
  EXPECT_NEAR(p.NameLabel()->GetPosition().x, 370, 1e-3);
  // The current camera is shared between tests and this one is a local, so leaving it set would
  // leave a dangling pointer behind.
  BrelCamera::SetCurrent(nullptr);
}

TEST(PlayerPresentation, GoesBeforeOrAfterItsParents) {
  auto world = std::make_unique<BrelNode>("world");
  auto hud = std::make_unique<Brel2DView>("hud");
  {
    CPlayerPresentation p(Look(1, 0, 0, 0), world.get(), hud.get());
    // The parts in the world hang under a single child, which must be gone once the presentation
    // is destroyed.
    EXPECT_EQ(world->GetChildCount(), 1);
  }
  EXPECT_EQ(world->GetChildCount(), 0);
  auto p = std::make_unique<CPlayerPresentation>(Look(1, 0, 0, 0), world.get(), hud.get());
  // Now the parents go first and take their children with them, so the presentation's destructor
  // must not touch or free those nodes again.
  world.reset();
  hud.reset();
  p.reset();  // no double free under the sanitizer
}
