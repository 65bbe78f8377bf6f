/*
 * Checks which actors CActorQueries picks as targets, by building a small CMatchWorld and
 * comparing each answer with a short string such as "P1 P2". The ItemTargets fixture fills the
 * world, names player 2 as the own player and hooks up a factory that records its requests. Tests
 * then call the queries directly or through Targets, and Names turns the returned pointers into
 * text. Random choices are checked through the generator's seed as well, so the number of draws
 * counts along with the result.
 */
#include "game/ActorQueries.h"

#include <gtest/gtest.h>

#include <map>

#include "Engine/scene/BrelMath.h"
#include "game/MatchWorld.h"
#include "StandInFigure.h"

namespace {

using Figure = StandInFigure;

// One actor in the world that holds several others. The members are not added to the world
// themselves, so they are reached through the group methods; the Crowd owns them, and the raw
// pointers it hands out last as long as it does.
class Crowd : public IMatchActor, public IMatchActorGroup {
 public:
  Crowd(EMatchActorKind kind, int32_t id) : m_kind(kind), m_id(id) {}
  EMatchActorKind Kind() const override { return m_kind; }
  int32_t Id() const override { return m_id; }
  void Step(CMatchWorld&) override {}
  void SaveState(CStateWriter&) const override {}
  bool RestoreState(CStateReader&) override { return true; }
  void Describe(std::string&) const override {}
  void CollectMembers(std::vector<IMatchActor*>& out) const override {
    for (auto& m : members) out.push_back(m.get());
  }
  // The first member with the name wins; null when there is none.
  IMatchActor* FindMemberByName(const std::string& name) const override {
    for (auto& m : members)
      if (m->GetActorName() == name) return m.get();
    return nullptr;
  }
  std::vector<std::unique_ptr<Figure>> members;

 private:
  EMatchActorKind m_kind;
  int32_t m_id;
};

class Dropper : public IItemActorFactory {
 public:
  IMatchActor* CreateItemActor(CMatchWorld& world, const SItemActorRequest& r) override {
    // Recorded before the failure check, so a refused request is still counted.
    requests.push_back(r);
    if (fail) return nullptr;
    // The request is already in the list, so the first id is 901. Clearing the list starts the
    // numbering again.
    return world.AddActor(std::make_unique<Figure>(EMatchActorKind::ItemActor, 900 + static_cast<int>(requests.size()),
                                                   -1, r.position));
  }
  std::vector<SItemActorRequest> requests;
  bool fail = false;
};

using P = EMatchActorKind;

// Players 1, 2 (team 0) and 3, 4 (team 1); the own player is 2; player 3
// holds the ball; a keeper per team; spectators and map NPCs.
class ItemTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    AddPlayer(1, 0, {0, 0, 0}, "Alpha", 101);
    AddPlayer(2, 0, {5, 0, 5}, "Beta", 102);
    // Measured from player 1 at the origin, the squared distance over x and z is 1 + 9 = 10,
    // against 4 + 6.25 = 10.25 for player 4. With the height it would be 91, so a distance in
    // three dimensions would pick player 4 and fail kind 9.
    AddPlayer(3, 1, {1, 9, 3}, "Gamma", 103);  // nearest to 1 over x and z
    AddPlayer(4, 1, {-2, 0, -2.5f}, "Delta", 104);
    ball = static_cast<Figure*>(world.AddActor(std::make_unique<Figure>(P::Ball, 0, -1, BrelVec3{})));
    ball->holder = 3;
    world.AddActor(std::make_unique<Figure>(P::GoalKeeper, 0, 0, BrelVec3{}, "Keeper0"));
    world.AddActor(std::make_unique<Figure>(P::GoalKeeper, 1, 1, BrelVec3{}, "Keeper1"));
    auto crowd = std::make_unique<Crowd>(P::Spectators, 0);
    crowd->members.push_back(std::make_unique<Figure>(P::Spectators, 10, -1, BrelVec3{}, "WangWang"));
    crowd->members.push_back(std::make_unique<Figure>(P::Spectators, 11, -1, BrelVec3{}, "Fan"));
    world.AddActor(std::move(crowd));
    // Kind 10000 expects member 21 and kind 10001 member 20, so the answers do not follow the
    // order in which members are added.
    auto npcs = std::make_unique<Crowd>(P::MapNpcs, 0);
    npcs->members.push_back(std::make_unique<Figure>(P::MapNpcs, 20, -1, BrelVec3{}, "ChiefMonk"));
    npcs->members.push_back(std::make_unique<Figure>(P::MapNpcs, 21, -1, BrelVec3{}, "BigMama"));
    world.AddActor(std::move(npcs));
    // Most cases have player 1 as the user, so an answer that confuses the user with the own
    // player shows up.
    q.SetOwnId(2);
    q.SetItemActorFactory(&dropper);
    world.Random().SetSeed(4242);
  }
  IMatchActor* AddPlayer(int32_t id, int32_t team, BrelVec3 at, const char* name, int32_t record) {
    return world.AddActor(std::make_unique<Figure>(P::Player, id, team, at, name, record));
  }
  // "P3" for player 3, "K1" keeper 1, "S10" spectator 10, "N21" map NPC 21, "B" the ball.
  static std::string Names(const std::vector<IMatchActor*>& v) {
    std::string s;
    for (IMatchActor* a : v) {
      // A kind without a letter makes at() throw, which fails the test rather than printing a
      // misleading name.
      const std::map<P, const char*> letter = {{P::Player, "P"}, {P::GoalKeeper, "K"}, {P::Spectators, "S"},
                                               {P::MapNpcs, "N"},  {P::Ball, "B"},      {P::ItemActor, "I"}};
      s += (s.empty() ? "" : " ") + std::string(letter.at(a->Kind())) + (a->Kind() == P::Ball ? "" : std::to_string(a->Id()));
    }
    return s;
  }
  // The two zeros are the stage value and the item id. The list starts empty, so the text holds
  // this call's targets alone.
  std::string Targets(int32_t kind, IMatchActor* user) {
    std::vector<IMatchActor*> out;
    q.CollectTargets(kind, 0, 0, user, out);
    return Names(out);
  }

  CMatchWorld world;
  // Built from world, which must therefore be declared before it: members are constructed in the
  // order of declaration.
  CActorQueries q{world};
  Dropper dropper;
  Figure* ball = nullptr;
};

TEST_F(ItemTargets, RulesByKind) {
  IMatchActor* p1 = world.FindPlayer(1);
  IMatchActor* k1 = world.FindActor(P::GoalKeeper, 1);
  struct Case {
    int32_t kind;
    IMatchActor* user;
    const char* expected;
  };
  // Several answers depend on the user's side. The holder, player 3, is an opponent of player 1
  // and a team mate of player 4, so kind 7 gives nothing for the first and "P3" for the second;
  // kind 201 likewise gives K0 for p1 and K1 for k1.
  const Case cases[] = {
      {0, p1, "P1"},
      {0, k1, ""},  // the user is not a player
      {1, p1, "P1 P2 P3 P4"},
      {2, p1, "P2 P3 P4"},
      {3, p1, "P1 P2"},
      {4, p1, "P3 P4"},
      {6, p1, "P3"},
      {7, p1, ""},
      {8, p1, "P3"},
      {7, world.FindPlayer(4), "P3"},
      {9, p1, "P3"},  // 3 is nearer than 4 over x and z, whatever its height
      {9, world.FindPlayer(4), "P1"},
      {100, p1, "S10 S11"},
      {101, p1, "S10"},
      {200, p1, "K0 K1"},
      {201, p1, "K0"},
      {202, p1, "K1"},
      {201, k1, "K1"},
      {10000, p1, "N21"},
      {10001, p1, "N20"},
      {50000, p1, "B"},
      {12345, p1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Targets(c.kind, c.user), c.expected) << "kind " << c.kind;
  // Kind 201 gave K0 for the same user above; the mode switches it to the other keeper.
  q.SetPracticeMode(true);
  EXPECT_EQ(Targets(201, p1), "K1");
  // No player has the id -1, so nobody holds the ball.
  ball->holder = -1;
  EXPECT_EQ(Targets(6, p1), "");
}

TEST_F(ItemTargets, OneSidedMatches) {
  // Only team 0 is left on the pitch.
  CMatchWorld solo;
  CActorQueries sq(solo);
  // Player 2 joins further down; until then this id names nobody in solo.
  sq.SetOwnId(2);
  solo.AddActor(std::make_unique<Figure>(P::Player, 1, 0, BrelVec3{}));
  std::vector<IMatchActor*> out;
  const uint32_t seed = solo.Random().GetSeed();
  sq.CollectTargets(5, 0, 0, solo.FindPlayer(1), out);
  EXPECT_TRUE(out.empty());  // fewer than two players: no draw
  EXPECT_EQ(solo.Random().GetSeed(), seed);
  sq.CollectTargets(4, 0, 0, solo.FindPlayer(1), out);
  EXPECT_EQ(Names(out), "P1");  // nobody on the other team: the user
  out.clear();
  solo.AddActor(std::make_unique<Figure>(P::Player, 2, 0, BrelVec3{3, 0, 3}));
  sq.CollectTargets(9, 0, 0, solo.FindPlayer(1), out);
  EXPECT_EQ(Names(out), "P2");  // no opponent: the own player, not the user
  out.clear();
  // Kind 5 with nobody on the other team: no target after exactly one draw.
  CMatchRandom expected;
  // Both players are on team 0, so drawing until an opponent comes up would never end. A second
  // generator, advanced once from the same seed, gives the state the query has to leave behind.
  expected.SetSeed(solo.Random().GetSeed());
  expected.Rand();
  sq.CollectTargets(5, 0, 0, solo.FindPlayer(1), out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(solo.Random().GetSeed(), expected.GetSeed());
}

TEST_F(ItemTargets, RandomOpponentDrawsUntilAnotherTeam) {
  CMatchRandom mirror;
  mirror.SetSeed(world.Random().GetSeed());
  for (int round = 0; round < 20; ++round) {
    int32_t pick;
    // A draw of 0 or 1 is thrown away and 2 or 3 accepted: draws of 1, 0, 3 end with pick 3,
    // player 4.
    do pick = mirror.Rand() % 4;
    while (pick < 2);  // players 1 and 2 are on the user's team
    EXPECT_EQ(Targets(5, world.FindPlayer(1)), "P" + std::to_string(pick + 1)) << round;
    // Equal seeds show that the query made the same number of draws, rejected ones included;
    // otherwise later rounds would drift apart.
    EXPECT_EQ(world.Random().GetSeed(), mirror.GetSeed());
  }
}

TEST_F(ItemTargets, ItemActorsAndTheItemTable) {
  Figure* user = static_cast<Figure*>(world.FindPlayer(1));
  // The user stands at the origin, so the expected positions are plain offsets: {-2, 0, 0} is two
  // units behind him.
  user->yaw = BrelMath::HALF_PI;  // facing +x
  struct Case {
    int32_t kind;
    const char* model;
    const char* effect;
    bool flag0, flag1;
    BrelVec3 at;
  };
  const Case cases[] = {{30000, "", "eff_banana", false, false, {-2, 0, 0}},
                        {30001, "sanjiao_O", "eff_red_gas", true, true, {-4, 0, 0}},
                        {30002, "sanjiao_O", "eff_blue_gas", false, true, {-4, 0, 0}},
                        {30003, "06015", "", false, false, {-1, 0.3f, 0}}};
  for (const Case& c : cases) {
    // Emptied for each case, so that a size of one means exactly one request from this call.
    dropper.requests.clear();
    std::vector<IMatchActor*> out;
    // 7 and 55 are arbitrary but different, so swapping the stage value and the item id on the way
    // to the factory would be noticed.
    q.CollectTargets(c.kind, 7, 55, user, out);
    ASSERT_EQ(dropper.requests.size(), 1u);
    const SItemActorRequest& r = dropper.requests[0];
    EXPECT_STREQ(r.model, c.model);
    EXPECT_STREQ(r.effect, c.effect);
    EXPECT_EQ(r.flags[0], c.flag0);
    EXPECT_EQ(r.flags[1], c.flag1);
    EXPECT_EQ(r.stageValue, 7);
    EXPECT_EQ(r.itemId, 55);
    EXPECT_EQ(r.user, user);
    EXPECT_NEAR(r.position.x, c.at.x, 1e-5f);
    EXPECT_NEAR(r.position.y, c.at.y, 1e-5f);
    EXPECT_NEAR(r.position.z, c.at.z, 1e-5f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Kind(), P::ItemActor);
  }
  // When the factory returns null, the list must stay empty; a null entry would be dereferenced in
  // Names.
  dropper.fail = true;
  EXPECT_EQ(Targets(30000, user), "");

  ActionItemSettingMap items;
  // Stages 0 and 2 get kinds 3 and 8, which answer "P1 P2" and "P3" for player 1 as in
  // RulesByKind. Stage 1 is left unset and expects no target.
  items[40001].Effects[0].UserTargetType = 3;
  items[40001].Effects[2].UserTargetType = 8;
  q.SetItemSettings(&items);
  struct Lookup {
    int32_t item, stage;
    const char* expected;
  };
  const Lookup lookups[] = {{40001, 0, "P1 P2"}, {40001, 2, "P3"}, {40001, 1, ""}, {40001, 3, ""}, {40001, -1, ""}, {40002, 0, ""}};
  for (const Lookup& l : lookups) {
    std::vector<IMatchActor*> out;
    q.CollectItemTargets(l.item, l.stage, user, out);
    EXPECT_EQ(Names(out), l.expected) << l.item << "/" << l.stage;
  }
}

TEST_F(ItemTargets, LookUps) {
  EXPECT_EQ(q.GetSelfPlayer(), world.FindPlayer(2));
  EXPECT_TRUE(q.IsSelfPlayerNode(world.FindPlayer(2)));
  EXPECT_FALSE(q.IsSelfPlayerNode(world.FindPlayer(1)));
  // Rows are places within a team and columns are teams, holding record numbers rather than ids.
  // The -1 fill shows which cells were written: with two players a side, row 2 keeps it.
  int32_t pairs[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  q.ListPlayersByTeam(pairs, 3);
  EXPECT_EQ(pairs[0][0], 101);
  EXPECT_EQ(pairs[1][0], 102);
  EXPECT_EQ(pairs[0][1], 103);
  EXPECT_EQ(pairs[1][1], 104);
  EXPECT_EQ(pairs[2][0], -1);
  int32_t one[1][2] = {{-1, -1}};
  q.ListPlayersByTeam(one, 1);  // room for one pair only: the rest is not written
  EXPECT_EQ(one[0][0], 101);
}

}  // namespace
