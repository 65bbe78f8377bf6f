// Event scripts of scripted map objects: the reader (good and malformed
// files), the command list's control flow, the collision flags and the
// events and responses, against a recording stand-in of the match.
#include "game/EventScript.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/ScriptActorScript.h"
#include "game/ScriptActorSet.h"
#include "Source/game/ScriptTestWorld.h"

namespace {

SEventScript Parse(const std::string& body) {
  const std::string xml = "<scripts>" + body + "</scripts>";
  SEventScript s;
  EXPECT_TRUE(ParseEventScript(xml.data(), xml.size(), "test.xml", s));
  return s;
}

std::string Cmd(const char* c, const char* p = "") {
  return std::string("<script command=\"") + c + "\" parameter=\"" + p + "\"/>";
}

std::string Event(int type, int actorType, const char* name, const std::string& responses, const char* action = "") {
  return "<EVENT ID=\"1\"><condition type=\"" + std::to_string(type) + "\" actorType=\"" +
         std::to_string(actorType) + "\" actorName=\"" + name + "\" action=\"" + action + "\"/><response>" +
         responses + "</response></EVENT>";
}

struct Fixture {
  explicit Fixture(const std::string& body, BrelVec3 at = {0, 0, 0}) : object("gate", 9, at, {0.5f, 0.5f, 0.5f}) {
    object.Script().Load(Parse(body));
    object.Script().SetRunning(true);
  }
  void Frame() { object.Script().Update(object, world); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  CScriptTestWorld world;
  CScriptObject object;
};

TEST(EventScriptReaderTest, CommandsLabelsEventsAsWritten) {
  const SEventScript s = Parse(Cmd("LABEL", "top") + Cmd("NOPE") + Cmd("LABEL", "") + Cmd("LABEL", "top") +
                               Cmd("ADDCOLLISIONACTOR", "4,flag1") + Cmd("GOTO", "top") + Cmd("HIDE") +
                               Cmd("ADDCOLLISIONACTOR", "2") +
                               "<EVENT ID=\"7\"><condition type=\"1\" actorType=\"0\" actorName=\"SelfPlayer\" "
                               "action=\"Run\"/><condition type=\"5\"/>"
                               "<response>" + Cmd("SCRIPTCOMMAND_RESPONSE_POOL", "2.5") + Cmd("IF", "TRUE") +
                               "</response><response>" + Cmd("ADDCOLLISIONACTOR", "4") + Cmd("WHILE", "FLAG_COLLIDED") +
                               "</response></EVENT>");
  ASSERT_EQ(s.commands.size(), 8u);
  EXPECT_EQ(s.commands[1].code, kScriptUnknown);  // keeps its place
  EXPECT_EQ(s.commands[2].code, kScriptLabel);
  EXPECT_EQ(s.commands[6].code, kScriptHide);
  ASSERT_EQ(s.labels.size(), 1u);  // the empty label registers nothing
  EXPECT_EQ(s.labels.at(u"top"), 0);  // the first of two wins
  EXPECT_EQ(s.commands[4].intParam, 4);
  EXPECT_EQ(s.commands[4].text, u"flag1");
  EXPECT_EQ(s.commands[7].intParam, 2);
  EXPECT_TRUE(s.commands[7].text.empty());
  ASSERT_EQ(s.events.size(), 1u);
  const ScriptEventRecord& e = s.events[0];
  EXPECT_EQ(e.id, 7);
  EXPECT_EQ(e.type, 1);  // the first condition
  EXPECT_EQ(e.action, "Run");
  ASSERT_EQ(e.responses.size(), 4u);  // both responses, in order
  EXPECT_EQ(e.responses[0].code, kScriptPool);
  EXPECT_FLOAT_EQ(e.responses[0].realParam, 2.5f);
  EXPECT_EQ(e.responses[1].code, kScriptUnknown);  // IF is no response
  EXPECT_EQ(e.responses[2].code, kScriptAddCollisionActor);
  EXPECT_EQ(e.responses[2].intParam, 4);
  EXPECT_EQ(e.responses[3].code, kScriptWhile);
  EXPECT_EQ(s.rejected, 2);  // NOPE and IF-as-response are logged
}

TEST(EventScriptReaderTest, MalformedInputIsRejectedOrCutNeverOverrun) {
  SEventScript s;
  for (const std::string bad : {"", "<scripts", "<other><script command=\"HIDE\"/></other>", "\x00\x01\xff"}) {
    EXPECT_FALSE(ParseEventScript(bad.data(), bad.size(), "bad.xml", s)) << bad;
    EXPECT_TRUE(s.commands.empty());
  }
  // A buffer that is not zero-terminated is read only to its size.
  const std::string xml = "<scripts>" + Cmd("HIDE") + "</scripts><";
  EXPECT_FALSE(ParseEventScript(xml.data(), xml.size() - 12, "cut.xml", s));
  EXPECT_TRUE(ParseEventScript(xml.data(), xml.size() - 1, "tail.xml", s));
  EXPECT_EQ(s.commands.size(), 1u);

  s = Parse(Cmd("GOTOCOMMAND", "two") + Cmd("PLAYANIMATION", std::string(400, 'a').c_str()) +
            "<EVENT ID=\"x\"/>");
  EXPECT_EQ(s.commands[0].intParam, 0);
  EXPECT_EQ(s.commands[1].text.size(), kScriptTextMax);
  EXPECT_EQ(s.rejected, 2);  // the jump and the event without a condition
  EXPECT_FALSE(LoadEventScriptFile("/nonexistent/script.xml", s));
}

TEST(ScriptActorCommandTest, IfElseEndIfWithSkipDepth) {
  // IF FALSE, HIDE, ENDIF: the HIDE is skipped.
  Fixture a(Cmd("IF", "FALSE") + Cmd("HIDE") + Cmd("ENDIF"));
  a.Frames(3);
  EXPECT_TRUE(a.object.Renders());

  // IF FALSE, IF TRUE, HIDE, ENDIF, ELSE, HIDE, ENDIF.
  Fixture b(Cmd("IF", "FALSE") + Cmd("IF", "TRUE") + Cmd("HIDE") + Cmd("ENDIF") + Cmd("ELSE") + Cmd("HIDE") +
            Cmd("ENDIF"));
  std::vector<int> depth;
  for (int i = 0; i < 7; ++i) {
    b.Frame();
    depth.push_back(b.object.Script().SkipDepth());
    if (i == 4) { EXPECT_TRUE(b.object.Renders()); }  // the first HIDE was skipped
  }
  EXPECT_EQ(depth, (std::vector<int>{0, 1, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(b.object.Renders());  // the ELSE branch ran
  EXPECT_EQ(b.object.Script().IfDepth(), 0u);

  // Any text but "FALSE" is true, an empty one included.
  Fixture c(Cmd("IF", "") + Cmd("HIDE") + Cmd("ENDIF"));
  c.Frames(2);
  EXPECT_FALSE(c.object.Renders());
}

TEST(ScriptActorCommandTest, JumpsAndLabels) {
  // GOTOCOMMAND 0 runs itself every later frame: the script never ends.
  Fixture a(Cmd("PLAYANIMATION", "wave") + Cmd("GOTOCOMMAND", "0") + Cmd("HIDE"));
  a.Frames(50);
  EXPECT_EQ(a.object.Script().CommandIndex(), 0);  // back before the jump after every frame
  EXPECT_TRUE(a.object.Renders());
  EXPECT_EQ(a.object.Animation(), "wave");

  // Jumps whose next command lies outside the list end the script.
  for (const char* jump : {"-5", "3", "2147483647", "-2147483648"}) {
    Fixture b(Cmd("GOTOCOMMAND", jump) + Cmd("HIDE"));
    b.Frames(5);
    EXPECT_TRUE(b.object.Renders()) << jump;
    EXPECT_EQ(b.object.Script().CommandIndex(), 1) << jump;
  }
  // GOTOCOMMAND 2 skips one command.
  Fixture c(Cmd("GOTOCOMMAND", "2") + Cmd("HIDE") + Cmd("PLAYANIMATION", "x"));
  c.Frames(3);
  EXPECT_TRUE(c.object.Renders());
  EXPECT_EQ(c.object.Animation(), "x");

  // Executing a second LABEL of a name sends execution back to the first
  // and empties the IF stack; GOTO goes on after the label and keeps it.
  Fixture d(Cmd("LABEL", "top") + Cmd("IF", "TRUE") + Cmd("LABEL", "top") + Cmd("HIDE"));
  d.Frames(3);
  EXPECT_EQ(d.object.Script().CommandIndex(), 0);
  EXPECT_EQ(d.object.Script().IfDepth(), 0u);
  Fixture g(Cmd("LABEL", "x") + Cmd("IF", "TRUE") + Cmd("GOTO", "x") + Cmd("HIDE"));
  g.Frames(3);
  EXPECT_EQ(g.object.Script().CommandIndex(), 0);
  EXPECT_EQ(g.object.Script().IfDepth(), 1u);
  // GOTO to an unknown label, LABEL without an entry, ELSE and ENDIF without
  // an IF do nothing.
  Fixture e(Cmd("GOTO", "none") + Cmd("ELSE") + Cmd("ENDIF") + Cmd("HIDE"));
  e.Frames(4);
  EXPECT_FALSE(e.object.Renders());
  // The last command ran: nothing more until a reset and a new load.
  e.Frames(3);
  EXPECT_EQ(e.object.Script().CommandIndex(), 3);
}

TEST(ScriptActorCommandTest, CollisionTargetsNeedAMission) {
  Fixture a(Cmd("ADDCOLLISIONACTOR", "1,SelfPlayer") + Cmd("ADDCOLLISIONACTOR", "1,SelfPlayer") +
            Cmd("ADDCOLLISIONACTOR", "3,odd") + Cmd("ADDCOLLISIONACTOR", "4,nothing"));
  a.Frames(4);
  EXPECT_EQ(a.object.Script().Targets().size(), 2u);  // one SelfPlayer, the missing object
  Fixture b(Cmd("ADDCOLLISIONACTOR", "1,SelfPlayer"));
  b.world.missionActive = false;
  b.Frame();
  EXPECT_TRUE(b.object.Script().Targets().empty());
}

// Hit flags: true from the first frame of contact until reported, touch
// flags: true exactly while the boxes touch.
TEST(ScriptCollisionTest, HitAndTouchTimelines) {
  Fixture f(Cmd("ADDCOLLISIONACTOR", "2,ball"));
  f.Frame();
  CScriptActorScript& s = f.object.Script();
  const float xs[] = {3, 0.6f, 0.2f, 0, 0.4f, 3, 0.2f, 0.2f};
  std::string hit, touch;
  for (size_t i = 0; i < std::size(xs); ++i) {
    f.world.ball = {xs[i], 0, 0};
    touch += s.TestCollision("ball", true, f.object, f.world) ? '1' : '0';
    hit += s.TestCollision("ball", false, f.object, f.world) ? '1' : '0';
    if (i == 3 || i == 6) s.ReportCollision("ball", f.object, f.world);
  }
  EXPECT_EQ(touch, "01111011");  // 0.6 - 0.2 - 0.5 = touching at 0.7 and less
  EXPECT_EQ(hit, "01110010");
  EXPECT_EQ(f.world.Count("hit 9 2 ball"), 2);
  EXPECT_FALSE(s.TestCollision("unknown", false, f.object, f.world));
  f.object.SetShown(false);  // an object that does not update never collides
  f.world.ball = {0, 0, 0};
  EXPECT_FALSE(s.TestCollision("ball", true, f.object, f.world));
}

TEST(ScriptEventTest, HitFiresEveryFrameUnlessReported) {
  const std::string pre = Cmd("ADDCOLLISIONACTOR", "2,ball") + Cmd("GOTOCOMMAND", "0");
  Fixture once(pre + Event(0, 3, "ball", Cmd("SCRIPTCOMMAND_RESPONSE_SOUND") + Cmd("SCRIPTCOMMAND_RESPONSE_ADDCOLOBJ")));
  Fixture every(pre + Event(0, 3, "ball", Cmd("SCRIPTCOMMAND_RESPONSE_SOUND")));
  for (Fixture* f : {&once, &every}) {
    f->Frame();
    f->world.ball = {0, 0, 0};
    f->Frames(4);
    f->world.ball = {5, 0, 0};
    f->Frames(2);
    f->world.ball = {0, 0, 0};
    f->Frames(3);
  }
  EXPECT_EQ(once.world.Count("sound Resource\\sound\\ACA_GetItem.wav"), 2);
  EXPECT_EQ(once.world.Count("hit"), 2);
  EXPECT_EQ(every.world.Count("sound"), 7);
}

TEST(ScriptEventTest, TouchWithActionFilterLeavesFlagsAlone) {
  Fixture f(Cmd("ADDCOLLISIONACTOR", "1,SelfPlayer") + Cmd("GOTOCOMMAND", "0") +
            Event(1, 0, "SelfPlayer", Cmd("SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", "6001"), "Running"));
  f.Frame();
  f.world.player = {0, 0, 0};
  f.Frames(3);
  EXPECT_EQ(f.world.Count("item"), 0);
  EXPECT_FALSE(f.object.Script().Targets().at("SelfPlayer").inside);  // not tested meanwhile
  f.world.animation = "Running";
  f.Frames(2);
  EXPECT_EQ(f.world.Count("item 6001"), 2);
}

TEST(ScriptEventTest, EnterInsideLeaveOrder) {
  const std::string mark = "SCRIPTCOMMAND_RESPONSE_SHOW_OBJ";
  Fixture f(Cmd("ADDCOLLISIONACTOR", "1,SelfPlayer") + Cmd("GOTOCOMMAND", "0") +
            Event(7, 0, "SelfPlayer", Cmd(mark.c_str(), "enter")) + Event(9, 0, "SelfPlayer", Cmd(mark.c_str(), "in")) +
            Event(8, 0, "SelfPlayer", Cmd(mark.c_str(), "leave")) + Event(5, 0, "SelfPlayer", Cmd(mark.c_str(), "five")));
  f.Frame();
  f.world.holdsBall = true;
  f.world.player = {0, 0, 0};
  f.Frames(3);
  f.world.player = {5, 0, 0};
  f.Frames(2);
  // Events run in list order: on the frame the contact ends "inside" still
  // fires before "leave" clears the flag; type 5 never fires.
  EXPECT_EQ(f.world.log, (std::vector<std::string>{"show enter", "show in", "show in", "show in", "show in",
                                                   "show leave"}));
}

TEST(ScriptEventTest, PoolPushesOutToDistanceAndSkipsCoincidingPoints) {
  Fixture f(Cmd("GOTOCOMMAND", "0") + Event(9, 0, "SelfPlayer", "") +
            Event(1, 0, "SelfPlayer", Cmd("SCRIPTCOMMAND_RESPONSE_POOL")));
  ScriptEventRecord pool = f.object.Script().Executor().Events()[1];
  f.world.player = {-1.0f, 0, 0};
  f.object.Script().Executor().RunResponses(pool, f.object.Script(), f.object, f.world);
  EXPECT_NEAR(f.object.Position().x, 0.6f, 1e-4f);  // 1.6 from the player
  f.object.Script().Executor().RunResponses(pool, f.object.Script(), f.object, f.world);
  EXPECT_NEAR(f.object.Position().x, 0.6f, 1e-4f);  // 1.6 or more: nothing
  f.world.player = f.object.Position();
  f.object.Script().Executor().RunResponses(pool, f.object.Script(), f.object, f.world);
  const BrelVec3 p = f.object.Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.x, 0.6f, 1e-4f);
  BrelVec3 push;
  EXPECT_FALSE(PoolPush({0, 0, 0}, push));
}

TEST(ScriptEventTest, ResponsesEffectsSoundBallAndRandomShow) {
  Fixture f(Cmd("GOTOCOMMAND", "0") +
            Event(9, 0, "x", Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,1,2,3,90,4") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,1,2,3,90,4") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,90") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,1,2,3") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_HIDEEFFECT", "4") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_SOUND", "ITM_Balloon") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_SOUND", "Other") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_MOVEBALLPOS", "1;2") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_MOVEBALLPOS", "1,2;3") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_MOVE_BALL_TO_PLAYER", "nobody") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_MOVE_BALL_TO_PLAYER", "coach") +
                                 Cmd("SCRIPTCOMMAND_RESPONSE_SHOW_OBJ_RANDOM", "a,b;c")));
  CScriptActorScript& s = f.object.Script();
  s.Executor().RunResponses(s.Executor().Events()[0], s, f.object, f.world);
  EXPECT_EQ(f.world.log, (std::vector<std::string>{"effect fx 4", "effect fx -1", "effect fx -1", "hide-effect 4",
                                                   "sound Resource\\sound\\ITM_Balloon.wav", "show b"}));
  EXPECT_TRUE(s.Executor().EffectIds().empty());
  ASSERT_EQ(f.world.ballMoves.size(), 3u);
  EXPECT_EQ(f.world.ballMoves[0], (BrelVec3{1, 2, 3}));
  EXPECT_EQ(f.world.ballMoves[1], (BrelVec3{0, 0, 0}));
  EXPECT_EQ(f.world.ballMoves[2], (BrelVec3{3, 0, -8}));
  EXPECT_EQ(f.world.rand, 7 + 7);  // 1 + 2 x 3 draws, always: the last (13) picks "b"
}

TEST(ScriptEventTest, PredictedStepsKeepStateButShowNothing) {
  Fixture f(Cmd("GOTOCOMMAND", "0") + Event(9, 0, "x", Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,1,2,3,90,4") +
                                                           Cmd("SCRIPTCOMMAND_RESPONSE_SOUND")));
  f.world.confirmed = false;
  CScriptActorScript& s = f.object.Script();
  s.Executor().RunResponses(s.Executor().Events()[0], s, f.object, f.world);
  EXPECT_TRUE(f.world.log.empty());
  EXPECT_EQ(s.Executor().EffectIds().count(4), 1u);
}

TEST(ScriptActorTest, ALoadReplacesEventsAndHidesKeptEffects) {
  Fixture f(Cmd("GOTOCOMMAND", "0") + Event(9, 0, "x", Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,1,2,3,90,4")));
  CScriptActorScript& s = f.object.Script();
  s.Executor().RunResponses(s.Executor().Events()[0], s, f.object, f.world);
  ASSERT_TRUE(s.LoadFile(std::string(YB_TEST_DATA_DIR) + "/gate.xml", &f.world,
                         &f.object));
  EXPECT_EQ(f.world.log.back(), "hide-effect 4");
  EXPECT_EQ(s.Executor().Events().size(), 2u);
  EXPECT_EQ(s.Commands().size(), 9u);
  EXPECT_FALSE(s.LoadFile("/nonexistent.xml", &f.world, &f.object));
  EXPECT_TRUE(s.Commands().empty() && s.Executor().Events().empty());
}

TEST(ScriptActorTest, ClampToPitch) {
  CScriptObject o("o", 1, {30, 2, -20}, {1, 1, 1});
  ClampToPitch(o);
  EXPECT_EQ(o.Position(), (BrelVec3{28.5f, 2, -16.5f}));
}

TEST(ScriptActorTest, SnapshotRoundTripAndRefusal) {
  Fixture f(Cmd("ADDCOLLISIONACTOR", "2,ball") + Cmd("IF", "TRUE") + Cmd("LABEL", "a") + Cmd("GOTOCOMMAND", "0") +
            Event(0, 3, "ball", Cmd("SCRIPTCOMMAND_RESPONSE_EFFECT", "fx,1,2,3,90,4")));
  f.world.ball = {0, 0, 0};
  f.Frames(3);
  CStateWriter a;
  f.object.Script().Save(a);
  CScriptActorScript copy;
  CStateReader in(a.Bytes());
  ASSERT_TRUE(copy.Restore(in));
  CStateWriter b;
  copy.Save(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  for (size_t cut = 0; cut < a.Size(); cut += 7) {
    CStateReader part(a.Bytes().data(), cut);
    CScriptActorScript bad;
    EXPECT_FALSE(bad.Restore(part)) << cut;
  }
}

}  // namespace
