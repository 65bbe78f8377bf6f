// Actor command scripts: the reader, the next-command parse, labels,
// enumerations and values, the condition language, IF / WHILE control flow
// and the player executor, against a recording stand-in player.
#include "actor/ActorScript.h"

#include <gtest/gtest.h>

#include "actor/PlayerScript.h"
#include "game/MatchState.h"

namespace {

// Builds one script element. A null parameter or speed leaves its attribute out altogether. Values
// go in unescaped, so they must not hold a quote, an ampersand or a less-than sign.
std::string Line(const char* c, const char* p = nullptr, const char* speed = nullptr) {
  std::string s = std::string("<script command=\"") + c + "\"";
  if (p) s += std::string(" parameter=\"") + p + "\"";
  if (speed) s += std::string(" speed=\"") + speed + "\"";
  return s + "/>";
}

// Queries are answered from plain fields that a test sets, and commands are appended as text to
// one log, so comparing the log checks which calls were made, their arguments and their order.
struct CStandInScriptPlayer : IScriptPlayer {
  CActorScript script;
  SScriptFlow flow;
  int32_t hold = 0;
  int32_t kind = 1;
  BrelString action = "Breathing";
  BrelVec3 position{0, 0, 0};
  bool goal = false, goalOver = false;
  int32_t control = 0;
  bool ready = true;
  float yaw = 0.0f;
  std::vector<BrelVec3> mates;
  int32_t kickType = -1;
  // Read just by the two ball-kick queries. The holding state is the separate field hold, so
  // HASBALL is false in the condition table although this is true.
  bool hasBall = true;
  std::vector<std::string> log;

  // Resets the flow stacks so that an IF or WHILE left open by an earlier script cannot affect the
  // new one. The log is kept, so a test that loads twice clears it itself. A failed ASSERT_TRUE
  // leaves only this function, and the calling test goes on.
  void Load(const std::string& body) {
    const std::string xml = "<scripts>" + body + "</scripts>";
    ASSERT_TRUE(script.LoadBuffer(xml.data(), xml.size(), "test.xml"));
    flow.ResetStacks();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) RunPlayerScriptStep(*this);
  }
  // %g drops trailing zeros, so 3.0 prints as "3" and 0.5 as "0.5"; the expected log strings
  // depend on that.
  static std::string V(const BrelVec3& v) {
    return BrelString::Format("%g %g %g", v.x, v.y, v.z);
  }

  CActorScript& Script() override { return script; }
  int32_t ScriptHoldState() const override { return hold; }
  int32_t ScriptActorKind() const override { return kind; }
  BrelString ScriptBodyAction() const override { return action; }
  BrelVec3 ScriptPosition() const override { return position; }
  bool ScriptGoalScored() const override { return goal; }
  // Reading consumes the flag: a second call returns false until the test sets it again.
  bool ScriptTakeGoalOver() override {
    const bool v = goalOver;
    goalOver = false;
    return v;
  }
  int32_t ScriptControlType() const override { return control; }
  bool ScriptBallKickerIs(const BrelString& name, bool passer) const override {
    return hasBall && name == (passer ? "Coach" : "REALPLAYER");
  }
  // Writes t even when it returns false, so the result alone tells whether the kick type counts.
  bool ScriptBallKickType(int32_t& t) const override {
    t = kickType;
    return hasBall;
  }
  SScriptFlow& Flow() override { return flow; }
  bool ReadyForCommand() const override { return ready; }
  void SetAnimationSpeed(float s) override { log.push_back(BrelString::Format("speed %g", s)); }
  int32_t ActorKind(const BrelString& n) const override { return n == "Keeper" ? 3 : n == "Coach" ? 6 : 0; }
  // Coach is the one name with a position. For others p stays untouched, and a command aimed at
  // them, such as KICK2ACTOR Nobody, leaves no log entry.
  bool ActorPosition(const BrelString& n, BrelVec3& p) const override {
    if (n != "Coach") return false;
    p = {3, 0, -8};
    return true;
  }
  void ResetActor(const BrelString& n) override { log.push_back("reset " + n); }
  void PlaceActor(const BrelString& n, const BrelVec3& p, float y) override {
    log.push_back("place " + n + " " + V(p) + BrelString::Format(" %g", y));
  }
  void MoveActor(const BrelString& n, const BrelVec3& p) override {
    if (ActorKind(n) == 3) return;  // a goalkeeper does not move for a script
    log.push_back("move " + n + " " + V(p));
  }
  // Logs just the first and last of the twelve ids: SETUP with "11 12" gives "look 11 0", which
  // shows that an id not given arrives as 0.
  void ApplyAppearance(const uint32_t (&ids)[12]) override { log.push_back(BrelString::Format("look %u %u", ids[0], ids[11])); }
  void MoveToPosition(const BrelVec3& p) override { log.push_back("run " + V(p)); }
  void ShootAt(const BrelVec3& p) override { log.push_back("shoot " + V(p)); }
  void PowerPass(const BrelVec3& p, float power) override { log.push_back("powerpass " + V(p) + BrelString::Format(" %g", power)); }
  void PassBall(const BrelVec3& t) override { log.push_back("pass " + V(t)); }
  void AutoShoot() override { log.push_back("autoshoot"); }
  void HoldBall() override { log.push_back("holdball"); }
  float YawDegrees() const override { return yaw; }
  std::vector<BrelVec3> TeammatePositions() const override { return mates; }
  void Talk(int32_t id, bool window) override { log.push_back(BrelString::Format("talk %d %d", id, window ? 1 : 0)); }
  void OnTalkStop() override { log.push_back("talk-stop"); }
  void ScreenEffect(const BrelString& n) override { log.push_back("effect " + n); }
  void AddDropItem(int32_t id) override { log.push_back(BrelString::Format("drop %d", id)); }
  void AddItem(int32_t id, int32_t c) override { log.push_back(BrelString::Format("item %d %d", id, c)); }
  void ReportBallHit() override { log.push_back("ballhit"); }
  void UseItem(int32_t id) override { log.push_back(BrelString::Format("use %d", id)); }
  void UseSpecialAction(int32_t id) override { log.push_back(BrelString::Format("sa %d", id)); }
  void UseUltimateAction() override { log.push_back("ua"); }
  // Clearing the script here is why the stop flag reads kNoScript after END, not kStopped.
  void ResetForScript() override {
    log.push_back("end");
    script.Clear();
  }
};

// Each NextCommand call takes one line, so the calls below must stay in step with the eight lines
// of the script.
TEST(ActorScriptReaderTest, LinesLabelsAndNextCommand) {
  CActorScript s;
  const std::string xml = "<scripts>" + Line("LABEL", "a") + Line("KICK2POS", "1 2 3", "1.5") + Line("LABEL", "a") +
                          Line("GET", "REALPLAYER") + Line("DEFINEVALUE", "INT @ N") + Line("BOGUS", "x") +
                          Line("POWERPASS", "1 2 3 4") + Line("TALK", std::string(300, 'x').c_str()) + "</scripts>";
  ASSERT_TRUE(s.LoadBuffer(xml.data(), xml.size(), "t.xml"));
  EXPECT_EQ(s.LineCount(), 8u);
  // Lines are kept as command, parameter and speed joined by colons; this one has no speed and
  // ends in 0.
  EXPECT_EQ(s.Line(0), u"LABEL:a:0");
  EXPECT_EQ(s.FindLabel(u"a"), 0);  // the first of two wins
  // BOGUS is the rejected line. It still counts among the eight and takes up a turn when commands
  // are read.
  EXPECT_EQ(s.Rejected(), 1);
  EXPECT_EQ(s.NextCommand().command, kActLabel);
  const SActorCommand& k = s.NextCommand();
  EXPECT_EQ(k.command, kActKick2Pos);
  EXPECT_EQ(k.values[2], 3.0f);
  EXPECT_EQ(k.speed, 1.5f);
  // Steps over the second LABEL so that the next call reads GET.
  s.NextCommand();
  EXPECT_EQ(s.NextCommand().number, 1);
  // The blanks around @ in "INT @ N" are gone after the parse.
  EXPECT_EQ(s.NextCommand().text, u"INT@N");
  EXPECT_EQ(s.NextCommand().command, kActSkip);  // unknown names run as nothing
  EXPECT_EQ(s.NextCommand().values[3], 4.0f);
  // The 300 characters of the TALK parameter are cut to 255.
  EXPECT_EQ(s.NextCommand().text.size(), 255u);
  // Past the last line the reader keeps answering kActNone and does not start over.
  EXPECT_EQ(s.NextCommand().command, kActNone);
  EXPECT_EQ(s.NextCommand().command, kActNone);

  // No script elements: running, and code 8 at once; malformed files fail.
  const std::string empty = "<scripts/>";
  ASSERT_TRUE(s.LoadBuffer(empty.data(), empty.size(), "e.xml"));
  EXPECT_EQ(s.StopFlag(), CActorScript::kRunning);
  EXPECT_EQ(s.NextCommand().command, kActNone);
  for (const std::string bad : {"", "<scripts><script", "\xff\xfe"}) EXPECT_FALSE(s.LoadBuffer(bad.data(), bad.size(), "b"));
  EXPECT_FALSE(s.Load("/nonexistent.xml"));
}

TEST(ActorScriptReaderTest, PauseStopRestartAndSnapshot) {
  CActorScript s;
  const std::string xml = "<scripts>" + Line("WAIT") + Line("HOLDBALL") + Line("AUTOPASS") + "</scripts>";
  ASSERT_TRUE(s.LoadBuffer(xml.data(), xml.size(), "t.xml"));
  s.NextCommand();
  s.NextCommand();
  // Two lines have been taken, WAIT and HOLDBALL; pausing moves the reader back by one.
  s.Pause();
  EXPECT_EQ(s.NextCommand().command, kActHoldBall);  // the paused line again
  EXPECT_EQ(s.NextCommand().command, kActAutoPass);
  s.Stop();
  EXPECT_EQ(s.NextCommand().command, kActNone);
  s.Restart();
  EXPECT_EQ(s.StopFlag(), CActorScript::kRunning);
  // Saving the restored copy and comparing bytes covers whatever the snapshot holds, without
  // naming its fields here.
  CStateWriter a;
  s.Save(a);
  CActorScript copy;
  CStateReader in(a.Bytes());
  ASSERT_TRUE(copy.Restore(in));
  CStateWriter b;
  copy.Save(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  // Snapshots cut short at 0, 5, 10 and so on bytes must be refused, not partly accepted.
  for (size_t cut = 0; cut < a.Size(); cut += 5) {
    CStateReader part(a.Bytes().data(), cut);
    EXPECT_FALSE(copy.Restore(part));
  }
  s.Clear();
  EXPECT_EQ(s.StopFlag(), CActorScript::kNoScript);
  s.Restart();  // only from stopped with lines
  EXPECT_EQ(s.StopFlag(), CActorScript::kNoScript);
}

TEST(ActorScriptConditionTest, Terms) {
  CStandInScriptPlayer p;
  p.script.AddEnumValue(u"LOB", 5);
  p.script.DefineValue(u"INT", u"N");
  // BOGUS is no value type, so M stays undefined and M==0 is false in the table below.
  p.script.DefineValue(u"BOGUS", u"M");
  p.script.AssignValue(u"N", u"3");
  p.position = {1, 0, 2};
  struct Case {
    const char16_t* text;
    bool want;
  } cases[] = {
      {u"", true}, {u"TRUE", true}, {u"FALSE", false}, {u"NOBALL", true}, {u"HASBALL", false},
      {u"HASBALL||NOBALL", true}, {u"HASBALL && NOBALL", false}, {u"NOBALL||HASBALL", true},
      {u"POSITION==1;2", false}, {u"POSITION==1;0;2", true}, {u"POSITION==1.1;0;2.1", true},
      {u"POSITION==1.3;0;2", false}, {u"ACTION==Breathing", true}, {u"CONTROLTYPE==OneHandControl", true},
      {u"CONTROLTYPE==JoyStickControl", false}, {u"BALLKICKER==REALPLAYER", true}, {u"BALLPASSER==Coach", true},
      {u"BALLKICKEDTYPE==X", false}, {u"N==3", true}, {u"N==4", false}, {u"M==0", false}, {u"WINGOAL", false},
      {u"A==B==C", false}, {u"UNKNOWN", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalScriptCondition(c.text, p), c.want) << BrelWString(c.text).ToString();
  // BALLKICKEDTYPE needs a defined name: X is not, even with kick type -1.
  p.kickType = 5;
  EXPECT_TRUE(EvalScriptCondition(u"BALLKICKEDTYPE==LOB", p));
  // Every term is evaluated: GOALOVER clears its flag even in a decided AND.
  p.goalOver = true;
  EXPECT_FALSE(EvalScriptCondition(u"FALSE&&GOALOVER", p));
  EXPECT_FALSE(p.goalOver);
  // The body action is still Breathing, but for an actor of kind 3 the ACTION term fails.
  p.kind = 3;
  EXPECT_FALSE(EvalScriptCondition(u"ACTION==Breathing", p));
}

TEST(ActorScriptFlowTest, IfWhileAndNestedLoops) {
  CStandInScriptPlayer p;
  // A WHILE false at its first test skips its body.
  p.Load(Line("WHILE", "FALSE") + Line("USEITEM", "1") + Line("ENDWHILE") + Line("USEITEM", "2"));
  p.Steps(6);
  EXPECT_EQ(p.log, (std::vector<std::string>{"use 2"}));

  // Nested loops: the inner loop runs twice per outer pass, and the outer
  // one loops on after the inner finished (a stack of loop starts).
  p.log.clear();
  p.Load(Line("DEFINEVALUE", "INT@I") + Line("DEFINEVALUE", "INT@J") + Line("SETVALUE", "I=0") +
         Line("WHILE", "I==0||I==1") + Line("SETVALUE", "J=0") + Line("WHILE", "J==0||J==1") + Line("USEITEM", "7") +
         Line("IF", "J==0") + Line("SETVALUE", "J=1") + Line("ELSE") + Line("SETVALUE", "J=2") + Line("ENDIF") +
         Line("ENDWHILE") + Line("IF", "I==0") + Line("SETVALUE", "I=1") + Line("ELSE") + Line("SETVALUE", "I=2") +
         Line("ENDIF") + Line("ENDWHILE") + Line("USEITEM", "9"));
  // More steps than the loops need; those after the last line add nothing to the log.
  p.Steps(200);
  EXPECT_EQ(p.log, (std::vector<std::string>{"use 7", "use 7", "use 7", "use 7", "use 9"}));
  // Empty stacks show that each opened IF and WHILE was also closed.
  EXPECT_TRUE(p.flow.whileStack.empty() && p.flow.loopStarts.empty() && p.flow.ifStack.empty());

  // GOTO goes on after its label and empties the stacks.
  p.log.clear();
  // The GOTO leaves an IF that has no ENDIF, so its stack entry would remain if the jump did not
  // empty the stacks.
  p.Load(Line("IF", "TRUE") + Line("GOTO", "x") + Line("USEITEM", "1") + Line("LABEL", "x") + Line("USEITEM", "2"));
  p.Steps(5);
  EXPECT_EQ(p.log, (std::vector<std::string>{"use 2"}));
  EXPECT_TRUE(p.flow.ifStack.empty());
}

TEST(PlayerScriptTest, CommandsReachThePlayer) {
  CStandInScriptPlayer p;
  p.Load(Line("POSITION", "3 4") + Line("POSITION", "Coach>1 2 3 0.5") + Line("MOVE", "Keeper>1 0 1") +
         Line("MOVE", "BALL>0 0 -3", "0.005") + Line("MOVE", "2 0 2", "-2") + Line("ENUM", "A, B=5 ,C") +
         Line("TALK", "4100@1@1") + Line("KICK2ACTOR", "Coach") + Line("KICK2ACTOR", "Nobody") +
         Line("ADDEQUIPITEMS", "6001 6005") + Line("ADDSCORE", "BALL") + Line("ADDSCORE", "ball") +
         Line("SETUP", "11 12") + Line("INIT", "Ghost") + Line("INIT") + Line("END"));
  // Seven steps end exactly on TALK, the seventh line, which stops the script. The other nine
  // lines run only after the restart.
  p.Steps(7);
  EXPECT_EQ(p.script.StopFlag(), CActorScript::kStopped);  // TALK with stop
  p.script.Restart();
  p.Steps(20);
  // An empty actor name shows as two blanks or a trailing one, and missing numbers read as 0. MOVE
  // with speed 0.005 logs no speed, with -2 it does. The two ADDSCORE lines give one ballhit, as
  // the case of the name matters, and INIT Ghost gives no entry.
  EXPECT_EQ(p.log, (std::vector<std::string>{"place  3 4 0 0", "place Coach 1 2 3 0.5", "move BALL 0 0 -3",
                                             "speed -2", "move  2 0 2", "talk 4100 1", "talk-stop", "shoot 3 0 -8",
                                             "item 6001 3", "item 6005 3", "ballhit", "look 11 0", "reset ", "end"}));
  // A name without a value takes its place in the list, not the previous value plus one: C is 2,
  // although B is 5.
  EXPECT_EQ(p.script.FindEnumValue(u"A"), 0);
  EXPECT_EQ(p.script.FindEnumValue(u"B"), 5);
  EXPECT_EQ(p.script.FindEnumValue(u"C"), 2);
  EXPECT_EQ(p.script.StopFlag(), CActorScript::kNoScript);
}

TEST(PlayerScriptTest, AutoPassAndReadiness) {
  CStandInScriptPlayer p;
  p.Load(Line("AUTOPASS") + Line("AUTOPASS"));
  p.Steps(1);  // no teammate: five units ahead
  // With yaw 0 the player faces +z. The pass goes to the teammate 4 ahead, not to the nearer one 3
  // to the side, nor to the one on the player's own spot.
  p.mates = {{-3, 0, 0}, {0, 0, 4}, {0, 0, 4}, {0, 0, 0}};
  // While the player is not ready no line is used up, so the second AUTOPASS is still there when
  // he is.
  p.ready = false;
  p.Steps(3);  // not ready: nothing taken
  p.ready = true;
  p.Steps(1);
  EXPECT_EQ(p.log, (std::vector<std::string>{"pass 0 0 5", "pass 0 0 4"}));
}

}  // namespace
