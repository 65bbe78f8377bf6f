// The mission NPC: its script commands against the actor-script runner
// (IF / WHILE blocks, nested loops, GOTO, actor prefixes, speeds), its
// ball states (hold, throw, kick) and its walking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/scene/BrelMath.h"
#include "game/MatchWorld.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/MapNpcGroup.h"
#include "npc/MissionNpc.h"
#include "npc/NpcReactions.h"
#include "NpcTestKit.h"
#include "NpcAccess.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using CKickCountingBall = npctest::CRecordingBall;

// The texts go into the XML unescaped, so a parameter must hold no quote, ampersand or less-than
// sign; the ">" of an actor prefix is legal inside an attribute value.
std::string Line(const char* command, const char* parameter = "", const char* speed = "0") {
  return std::string("<script command=\"") + command + "\" parameter=\"" + parameter + "\" speed=\"" + speed + "\"/>";
}

class MissionNpc : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again for each case. That builds a new group with new
  // NPCs, so anything set on an NPC beforehand, such as a callback, is gone and has to be set
  // again.
  void SetUp() override {
    random.SetSeed(3);
    // Assigning over the ball clears its kick count and holder while its address, which the
    // context keeps, stays the same.
    ball = CKickCountingBall();
    ball.pos = BrelVec3(50.0f, 0.0f, 50.0f);
    world.Flow().worldRun = 1;
    ctx.world = &world;
    ctx.ball = &ball;
    // Kind 3 lets the panel part of TALK reach the panel callback; MovesAndTalks compares it with
    // kind 1, where the callback stays silent.
    ctx.modeKind = 3;
    group = std::make_unique<CMapNpcGroup>(ctx);
    group->SetSay([this](const std::u16string&, const std::u16string& text, int) { said.push_back(text); });
    MapNpcRecord r;
    r.name = "MissionNPC";
    r.model = "npc_coach";
    // Both NPCs come from the same record, so only their index in the group tells them apart.
    group->CreateNpcs({r, r});
    npc = dynamic_cast<CMissionNPC*>(group->GetAt(0));
    other = dynamic_cast<CMissionNPC*>(group->GetAt(1));
    ASSERT_NE(npc, nullptr);
    // The second NPC answers to "Partner".
    npc->SetFindActor([this](const std::string& name) -> CCharacter* {
      // An unknown name gives null, which the "Nobody" line in PlacesActorsAndKeepsSpeeds relies
      // on.
      return name == "Partner" ? other : nullptr;
    });
  }
  // A failed ASSERT in here leaves only this helper: the steps are skipped, but the calling test
  // carries on with its own checks.
  void Run(const std::string& lines, int steps) {
    ASSERT_TRUE(CMissionNPCTestAccess::LoadScriptBuffer(*npc, "<scripts>" + lines + "</scripts>"));
    Steps(steps);
  }
  // Advances NPCs alone, not the world or the ball. Within a step npc runs before other; 60 steps
  // make one second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < group->Size(); ++k) static_cast<CMapNpc*>(group->GetAt(k))->UpdateNpc(kDt);
  }
  std::string State(const CCharacter& c) const { return npctest::StateOf(c); }

  CMatchRandom random;
  CMatchWorld world{&random};
  // Holds plain pointers to the world and the ball. The group is declared after all three, so it
  // is destroyed before them.
  SActorContext ctx;
  CKickCountingBall ball;
  std::unique_ptr<CMapNpcGroup> group;
  // Both point into the group, which owns the NPCs, and go stale when SetUp replaces it.
  CMissionNPC* npc = nullptr;
  CMissionNPC* other = nullptr;
  std::vector<std::u16string> said;
};

// ADDDROPITEMS serves as a trace: each one that runs appends its number to the drop pool, so the
// pool shows which commands ran and in what order.
TEST_F(MissionNpc, ControlFlowRunsTheRightCommands) {
  // The cases count on both variables starting at 0: "I==1" has to be false at first and
  // "I==0||I==1" true.
  const std::string ints = Line("DEFINEVALUE", "INT@I") + Line("DEFINEVALUE", "INT@J");
  struct Case {
    const char* what;
    std::string lines;
    std::vector<int32_t> drops;
  } cases[] = {
      {"a false IF skips nested blocks up to its ENDIF",
       ints + Line("IF", "I==1") + Line("IF", "TRUE") + Line("ADDDROPITEMS", "1") + Line("ENDIF") +
           Line("ADDDROPITEMS", "2") + Line("ELSE") + Line("ADDDROPITEMS", "3") + Line("ENDIF") +
           Line("ADDDROPITEMS", "4"),
       {3, 4}},
      {"a false WHILE skips its body",
       ints + Line("WHILE", "I==1") + Line("ADDDROPITEMS", "1") + Line("ENDWHILE") + Line("ADDDROPITEMS", "2"), {2}},
      {"nested loops each run their passes",
       ints + Line("WHILE", "I==0||I==1") + Line("SETVALUE", "J=0") + Line("WHILE", "J==0||J==1") +
           Line("ADDDROPITEMS", "7") + Line("IF", "J==0") + Line("SETVALUE", "J=1") + Line("ELSE") +
           Line("SETVALUE", "J=2") + Line("ENDIF") + Line("ENDWHILE") + Line("IF", "I==0") + Line("SETVALUE", "I=1") +
           Line("ELSE") + Line("SETVALUE", "I=2") + Line("ENDIF") + Line("ENDWHILE") + Line("ADDDROPITEMS", "8"),
       {7, 7, 7, 7, 8}},
      {"GOTO out of a loop empties both stacks",
       ints + Line("WHILE", "TRUE") + Line("IF", "TRUE") + Line("GOTO", "out") + Line("ENDIF") + Line("ENDWHILE") +
           Line("LABEL", "out") + Line("ADDDROPITEMS", "5") + Line("GOTO", "nowhere") + Line("ADDDROPITEMS", "6"),
       {5, 6}},
  };
  for (const Case& c : cases) {
    SetUp();
    Run(c.lines, 120);
    EXPECT_EQ(npc->DropPool(), c.drops) << c.what;
    // An entry left behind would mean that a block was entered but never closed, even if the drops
    // came out right.
    EXPECT_TRUE(npc->Flow().ifStack.empty()) << c.what;
    EXPECT_TRUE(npc->Flow().whileStack.empty()) << c.what;
  }
}

TEST_F(MissionNpc, PlacesActorsAndKeepsSpeeds) {
  // With four numbers the third is z and the fourth a heading in degrees, so 90 becomes half pi.
  // The line for "Nobody" must move no one: if it fell back to the script's own NPC, x would be 9
  // instead of 5.
  Run(Line("POSITION", "5 0") + Line("POSITION", "Partner>1 0 2 90") + Line("POSITION", "Nobody>9 9 9 0") +
          Line("ADDEQUIPITEMS", "4001 4002", "2") + Line("ADDDROPITEMS", "1", "0") + Line("PLAY", "wave,true"),
      10);
  EXPECT_NEAR(npc->Position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(npc->Position().z, 0.0f, 1e-5f);
  EXPECT_NEAR(other->Position().z, 2.0f, 1e-5f);
  EXPECT_NEAR(other->Yaw(), BrelMath::HALF_PI, 1e-4f);
  EXPECT_EQ(npc->GetItemCount(), 2);
  EXPECT_EQ(npc->AnimSpeedSetting(), 2.0f);  // speed 0 keeps the one before
}

TEST_F(MissionNpc, LoopingPlayHoldsTheScriptAndTheEndLoopsTheIdle) {
  // A looping PLAY never finishes, so the drop after it is not reached in 200 steps; the same
  // animation without looping ends and lets the script go on.
  Run(Line("PLAY", "wave,true") + Line("ADDDROPITEMS", "9"), 200);
  EXPECT_EQ(State(*npc), "MissionNPCPlay");
  EXPECT_TRUE(npc->DropPool().empty());
  Run(Line("PLAY", "wave,false") + Line("ADDDROPITEMS", "9"), 200);
  EXPECT_EQ(npc->DropPool(), std::vector<int32_t>{9});
  EXPECT_EQ(State(*npc), "MissionNPCPlay");  // the idle after the end
  EXPECT_EQ(npc->AnimationName(), "breathing");
}

TEST_F(MissionNpc, ThrowsAndKicksAtTheKeyframeOnce) {
  struct Case {
    const char* what;
    std::string lines;
    // Also tells the cases apart below: 7 marks the kick, which leaves the hold flag at 2, while
    // the throw leaves it at 0.
    float power;
  } cases[] = {
      {"throw to a point behind", Line("THROW2POS", "0 0 -4") + Line("ADDDROPITEMS", "1"), 5.0f},
      {"kick to the partner", Line("POSITION", "Partner>0 0 -4 0") + Line("KICK2ACTOR", "Partner") +
                                  Line("ADDDROPITEMS", "1"), 7.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(CMissionNPCTestAccess::LoadScriptBuffer(*npc, "<scripts>" + c.lines + "</scripts>"));
    for (int i = 0; i < 400; ++i) {
      Steps(1);
    }
    EXPECT_EQ(ball.kicks, 1) << c.what;
    EXPECT_NEAR(ball.lastPower, c.power * 4.0f, 1e-3f) << c.what;
    EXPECT_NEAR(ball.kickedAt.z, -4.0f, 1e-4f) << c.what;
    // The drop shows that the script went on after the ball left him.
    EXPECT_EQ(npc->DropPool(), std::vector<int32_t>{1}) << c.what;
    EXPECT_EQ(npc->HoldFlag(), c.power == 7.0f ? 2 : 0) << c.what;
    // He turned to face the target.
    npc->UpdateWorldMatrix();
    // Plus and minus pi are the same heading, towards negative z, so the sign is dropped.
    EXPECT_NEAR(std::abs(npc->Yaw()), BrelMath::PI, 1e-3f) << c.what;
  }
}

TEST_F(MissionNpc, MovesAndTalks) {
  Run(Line("MOVE", "0 0 6") + Line("ADDDROPITEMS", "1"), 300);
  EXPECT_LT(NpcDistance(npc->Position(), BrelVec3(0.0f, 0.0f, 6.0f)), 1.0f);
  EXPECT_EQ(npc->DropPool(), std::vector<int32_t>{1});
  // CALLACTORMOVE pauses the partner's script until its walk ends.
  ASSERT_TRUE(CMissionNPCTestAccess::LoadScriptBuffer(*other, "<scripts>" + Line("PLAY", "wait,false") + Line("ADDDROPITEMS", "2") + "</scripts>"));
  // The partner's own script was loaded just before, so this walk has to interrupt a script that
  // is already running.
  Run(Line("CALLACTORMOVE", "Partner>4 0 0") + Line("CALLACTORMOVE", "0 0 0"), 300);
  EXPECT_LT(NpcDistance(other->Position(), BrelVec3(4.0f, 0.0f, 0.0f)), 1.0f);

  // TALK with the panel part outside a mission shows nothing on screen but
  // still says the line; an empty TALK hides the bubble.
  for (int kind : {1, 3}) {
    SetUp();
    // Has to follow SetUp, which puts the kind back to 3. The group already exists by now, so the
    // check depends on the NPC reading the context as it stands when TALK runs.
    ctx.modeKind = kind;
    int panel = 0;
    npc->SetTalkPanel([&](int32_t, const std::u16string&) { ++panel; });
    Run(Line("TALK", "1206@1"), 3);
    EXPECT_EQ(panel, kind == 3 ? 1 : 0) << kind;
    EXPECT_FALSE(npc->SpeechShown());
    Run(Line("TALK", "1206") + Line("TALK", "1206@0@1") + Line("ADDDROPITEMS", "3"), 5);
    EXPECT_TRUE(npc->SpeechShown());
    EXPECT_TRUE(npc->DropPool().empty()) << kind;  // the stop part ends the script
    EXPECT_EQ(npc->Script().StopFlag(), CActorScript::kStopped);
  }
}

// A rollback in the middle of a throw and a loop brings back the same bytes
// and the same run afterwards.
TEST_F(MissionNpc, SnapshotsRestoreScriptAndStates) {
  // The endless loop keeps throws and walks coming, so there is still work under way after 100
  // steps and after 250.
  ASSERT_TRUE(CMissionNPCTestAccess::LoadScriptBuffer(*npc, "<scripts>" + Line("DEFINEVALUE", "INT@I") + Line("WHILE", "TRUE") +
                                    Line("THROW2POS", "0 0 -4") + Line("MOVE", "0 0 3") + Line("ENDWHILE") +
                                    "</scripts>"));
  Steps(100);
  CStateWriter saved;
  group->SaveState(saved);
  Steps(150);
  CStateWriter ahead;
  group->SaveState(ahead);
  // Reads straight from the bytes of the first snapshot, which therefore has to outlive the
  // reader.
  CStateReader in(saved.Data(), saved.Size());
  ASSERT_TRUE(group->RestoreState(in));
  CStateWriter again;
  group->SaveState(again);
  // Saving again right after the restore catches a value that was written but not read back; the
  // replay below catches state that influences the run but is absent from the snapshot.
  EXPECT_EQ(std::vector<uint8_t>(saved.Data(), saved.Data() + saved.Size()),
            std::vector<uint8_t>(again.Data(), again.Data() + again.Size()));
  // Must match the 150 steps taken before the first run was saved, or the two snapshots would
  // describe different moments.
  Steps(150);
  CStateWriter replayed;
  group->SaveState(replayed);
  EXPECT_EQ(std::vector<uint8_t>(ahead.Data(), ahead.Data() + ahead.Size()),
            std::vector<uint8_t>(replayed.Data(), replayed.Data() + replayed.Size()));
}

}  // namespace
