/*
 * Turns a match world's current state and a private random sequence into one frame of commands.
 * For each slot it takes a draw, lets GenerateItems add at most one special record when items are
 * on, then picks at most one movement or kick command depending on who holds the ball. The only
 * state kept between frames is the random state and the items switch, so the same seed with the
 * same series of worlds gives the same commands. Positions are read from the world and never
 * changed here.
 */
#include "standin/ActorInputGenerator.h"

#include <iterator>

#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

// A 32-bit xorshift step. Zero would map to itself for ever, which is why the constructor replaces
// a zero seed; any other state never reaches zero. From state 1 the first result is 270369.
uint32_t CActorInputGenerator::Next() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return m_state;
}

void CActorInputGenerator::Generate(const CMatchWorld& world, uint32_t frame, SMatchFrameInput& out) {
  out.Clear();
  out.frame = frame;
  const auto* ball = dynamic_cast<const CBall*>(world.Ball());
  for (int s = 0; s < world.SlotCount(); ++s) {
    const SMatchSlot& slot = world.Slot(s);
    const auto* player = dynamic_cast<const CPlayer*>(world.FindPlayer(slot.playerId));
    // Drawn before the checks below, so a slot without a player still uses up one number.
    const uint32_t r = Next();
    if (player == nullptr || ball == nullptr) continue;
    SSlotInput& in = out.slots[s];
    const auto id = static_cast<uint8_t>(slot.playerId & 0xFF);
    // Comes first and may already have added an ultimate to in.control, so a slot can end up with
    // two control records in one frame.
    if (m_items) GenerateItems(*player, id, in);
    const BrelVec3 b = ball->SimPosition();
    if (ball->HolderId() == slot.playerId) {
      // The goal the holder's team attacks in this half: the gate the ball
      // gives the other team; its mouth spans the pitch's width at its line.
      BrelVec3 goal(0.0f, 0.0f, slot.team == 0 ? 20.0f : -20.0f);
      // Tells which axis leads to the goal. Posts at z -2 and 2 with equal x differ by 4 in z and
      // 0 in x, so the teams attack along x and the aim varies along z.
      bool alongX = false;
      for (size_t g = 0; g < ball->Gates().size(); ++g)
        if (ball->GateTeam(g) != slot.team) {
          goal = ball->Gates()[g].position;
          const BrelVec3 post = ball->Gates()[g].postB - ball->Gates()[g].postA;
          alongX = (post.z < 0.0f ? -post.z : post.z) > (post.x < 0.0f ? -post.x : post.x);
          break;
        }
      // Near the other goal: shoot at it.
      const float toGoal = alongX ? goal.x - player->Position().x : goal.z - player->Position().z;
      // Only the distance along the attacking axis counts, so a player out by the side line may
      // shoot as well.
      if ((toGoal < 0.0f ? -toGoal : toGoal) < 10.0f && r % 6 == 0) {
        SMatchCommand& c = in.control[in.controlCount++];
        c.kind = kCmdShoot;
        c.playerId = id;
        c.flag = 1;
        // The cast to a signed type before subtracting keeps values below 15 from wrapping.
        // Remainders 0 to 29 give offsets from -1.5 to 1.4.
        const float across = static_cast<float>(static_cast<int32_t>((r >> 8) % 30) - 15) * 0.1f;
        const float aim[3] = {alongX ? goal.x : goal.x + across, 0.0f, alongX ? goal.z + across : goal.z};
        c.SetPoint(aim);
        continue;
      }
      // Dribble toward the other goal with some weaving.
      if (r % 10 == 0) {
        SMatchCommand& c = in.control[in.controlCount++];
        c.kind = kCmdRunTo;
        c.playerId = id;
        const float weave = static_cast<float>(static_cast<int32_t>(Next() % 160) - 80) * 0.1f;
        const float to[3] = {alongX ? goal.x : goal.x + weave, 0.0f, alongX ? goal.z + weave : goal.z};
        c.SetPoint(to);
      }
      // A holder never falls through to the chase below, even when no command was chosen; its
      // earlier order simply stands.
      continue;
    }
    const CCharacter* holder = ball->Holder();
    if (holder != nullptr && holder->Team() != slot.team && r % 40 == 0) {
      const BrelVec3 h = holder->Position();
      const float dx = h.x - player->Position().x, dz = h.z - player->Position().z;
      if (dx * dx + dz * dz < 9.0f) {
        // Tackle the holder: charge the kick, then release it toward him
        // (a release without the ball is the tackle).
        SMatchCommand& c = in.control[in.controlCount++];
        c.kind = player->kickPower > 0.0f ? kCmdPassDirection : kCmdHoldBall;
        c.playerId = id;
        c.flag = 1;
        const float p[3] = {h.x, 0.0f, h.z};
        c.SetPoint(p);
        continue;
      }
    }
    // The first match wins: a draw of 1164 divides by both 12 and 97 and gives a run, not a stop.
    if (r % 12 == 0) {
      SMatchCommand& c = in.control[in.controlCount++];
      c.kind = (r >> 8) % 2 ? kCmdRunTo : kCmdMoveTo;
      c.playerId = id;
      // Elements of a braced list are evaluated left to right, so x takes the first draw and z the
      // second on every platform. Each offset lies between -2.0 and 1.9.
      const float p[3] = {b.x + static_cast<float>(static_cast<int32_t>(Next() % 40) - 20) * 0.1f, 0.0f,
                          b.z + static_cast<float>(static_cast<int32_t>(Next() % 40) - 20) * 0.1f};
      c.SetPoint(p);
    } else if (r % 97 == 0) {
      SMatchCommand& c = in.control[in.controlCount++];
      c.kind = kCmdStop;
      c.playerId = id;
    } else if (r % 131 == 0) {
      SMatchCommand& c = in.control[in.controlCount++];
      c.kind = kCmdKeepRunning;
      c.playerId = id;
    }
  }
}

// A single draw decides everything, and the first case that applies ends the call.
void CActorInputGenerator::GenerateItems(const CPlayer& player, uint8_t id, SSlotInput& in) {
  static constexpr int32_t kWithBall[] = {2000, 2001, 2002, 2003, 2004, 2005, 2006};
  static constexpr int32_t kWithoutBall[] = {1000, 1001, 1003, 1004, 1005, 1006, 3000,
                                             3001, 3002, 3003, 3004, 3005, 3006};
  const uint32_t r = Next();
  if (const SCarriedItem* item = player.GetItemAt(0); item != nullptr && r % 90 == 3 && in.itemCount < matchinput::kMaxRecords) {
    in.item[in.itemCount++] = SActionRecord{id, 0, item->id};
    return;
  }
  if (player.Fury() >= 1000.0f && r % 40 == 7 && in.controlCount < matchinput::kMaxRecords) {
    SMatchCommand& c = in.control[in.controlCount++];
    c.kind = kCmdUltimate;
    c.playerId = id;
    return;
  }
  // Holding the ball is short: its specials are tried more often.
  if (r % (player.HoldState() == 1 ? 12u : 70u) == 5 && in.saCount < matchinput::kMaxRecords) {
    // The upper bits choose the entry. With the ball, a draw of 1277 passes (1277 % 12 is 5), and
    // 1277 >> 8 = 4 picks 2004.
    const uint32_t k = r >> 8;
    const int32_t sa = player.HoldState() == 1 ? kWithBall[k % std::size(kWithBall)] : kWithoutBall[k % std::size(kWithoutBall)];
    in.sa[in.saCount++] = SActionRecord{id, 0, sa};
  }
}
