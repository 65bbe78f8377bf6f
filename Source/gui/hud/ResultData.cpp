/*
 * Decodes the server's result bytes and works them into the values the result screen shows.
 * BuildResultModel first reads the block, then matches each player record to a result row and
 * copies that row into the player's slot. The team sums and the star-point split come last because
 * they read the filled slots.
 */
#include "gui/hud/ResultData.h"

#include "Platform/ByteOrder.h"

namespace {
// The element type sets the stride and N the count, so a field declared with another type or
// length in SResultBlock reads other bytes.
template <typename T, size_t N>
void Fill(const uint8_t* b, size_t offset, T (&out)[N]) {
  for (size_t i = 0; i < N; ++i) out[i] = yb::LoadLE<T>(b + offset + i * sizeof(T));
}
}  // namespace

SResultBlock SResultBlock::Read(const uint8_t (&bytes)[kMatchResultBlockSize]) {
  const uint8_t* b = bytes;
  SResultBlock r;
  r.show = b[0];
  Fill(b, 2, r.goals);
  Fill(b, 6, r.clubPoints);
  Fill(b, 10, r.clubCoins);
  Fill(b, 16, r.playerId);
  Fill(b, 40, r.goalsOf);
  Fill(b, 52, r.assists);
  Fill(b, 64, r.starPoints);
  Fill(b, 88, r.specials);
  Fill(b, 100, r.passes);
  Fill(b, 112, r.steals);
  Fill(b, 124, r.pushes);
  Fill(b, 136, r.items);
  Fill(b, 148, r.playerPoints);
  Fill(b, 160, r.playerValue);
  Fill(b, 172, r.part1);
  Fill(b, 196, r.part2);
  Fill(b, 220, r.part3);
  Fill(b, 244, r.experience);
  Fill(b, 256, r.levelUp);
  Fill(b, 268, r.grade);
  // Four awards of six 16-bit values take 48 bytes, 274 to 321, so the winners start at 322.
  for (int a = 0; a < 4; ++a) Fill(b, 274 + 12 * static_cast<size_t>(a), r.awardValue[a]);
  // First places attacker, defender, assister, player, then the seconds.
  static constexpr int kOrder[4] = {kAwardAttacker, kAwardDefender, kAwardAssist, kAwardPlayer};
  // The winners' order differs from the enum's: i = 1 at place 1 reads offset 332 into
  // winner[kAwardDefender][1].
  for (int place = 0; place < 2; ++place)
    for (int i = 0; i < 4; ++i)
      r.winner[kOrder[i]][place] = yb::LoadLE<int16_t>(b + 322 + 8 * static_cast<size_t>(place) + 2 * static_cast<size_t>(i));
  Fill(b, 338, r.outcome);
  return r;
}

// in.setup must not be null. Without a local slot the star-point fields stay 0.
SResultModel BuildResultModel(const SResultInputs& in) {
  SResultModel m;
  m.block = SResultBlock::Read(in.setup->result);
  const SResultBlock& b = m.block;
  const MatchPlayerMap& players = in.setup->players;
  const int count = static_cast<int>(players.size());
  // Computer players count too: 2 records give 0, 4 give 1, 6 give 2.
  m.sizeIndex = count <= 2 ? 0 : count <= 4 ? 1 : count <= 6 ? 2 : 0;
  // Needs its own pass, since the row search for computer players below starts at the full count
  // of humans.
  for (const auto& [key, r] : players)
    if (!r.computer) ++m.humans;
  // The records that exist, in key order: a sparse slot set never makes a
  // record up for a key it lacks.
  for (const auto& [key, r] : players) {
    // Such a record has no place in the six slots, though it was counted above.
    if (r.slot < 0 || r.slot > 5) continue;
    SResultSlot& s = m.slots[static_cast<size_t>(r.slot)];
    s.present = true;
    s.playerId = r.playerId;
    s.name = r.character.Name();
    s.role = in.channelId == 6 ? 3 : r.position;
    int row = -1;
    if (!r.computer) {
      // A human's id is itself the row, while a computer player's id is looked up in the rows
      // after the humans'.
      if (r.playerId >= 0 && r.playerId < 6) row = r.playerId;
    } else {
      for (int i = m.humans; i < 6; ++i)
        if (b.playerId[i] == r.playerId) row = i;
    }
    s.row = row;
    if (row >= 0) {
      s.goals = b.goalsOf[row];
      s.assists = b.assists[row];
      s.starPoints = b.starPoints[row];
      s.specials = b.specials[row];
      s.passes = b.passes[row];
      s.steals = b.steals[row];
      s.pushes = b.pushes[row];
      s.items = b.items[row];
      s.playerPoints = b.playerPoints[row];
      s.playerValue = b.playerValue[row];
      s.part[0] = b.part1[row];
      s.part[1] = b.part2[row];
      s.part[2] = b.part3[row];
      s.experience = b.experience[row];
      s.levelUp = b.levelUp[row];
      s.grade = b.grade[row];
      s.outcome = b.outcome[row];
      for (int a = 0; a < 4; ++a) {
        s.awardValue[a] = b.awardValue[a][row];
        for (int p = 0; p < 2; ++p) {
          // The row is at least 0 here, so a winner of -1 matches nobody.
          s.award[a][p] = b.winner[a][p] == row;
          if (s.award[a][p]) m.winnerSlot[a][p] = r.slot;
        }
      }
    }
    if (r.character.CharacterNumber() == in.localCharacter && m.localSlot < 0) m.localSlot = r.slot;
  }

  // Team sums; the local player's parts follow the online-time level.
  for (int slot = 0; slot < 6; ++slot) {
    SResultSlot& s = m.slots[static_cast<size_t>(slot)];
    // Even slots are team 0, odd slots team 1.
    const int t = slot & 1;
    const int32_t v[6] = {s.assists, s.passes, s.steals, s.pushes, s.specials, s.items};
    for (int k = 0; k < 6; ++k) m.teamSum[t][k] += v[k];
    if (slot == m.localSlot) {
      // Halving drops the fraction, 7 becoming 3. It must precede the split, which takes pieces 0
      // and 5 from these parts.
      for (int32_t& p : s.part) p = in.onlineLevel == 1 ? p / 2 : in.onlineLevel == 2 ? 0 : p;
      m.clubCoins = b.clubCoins[t];
      m.clubPoints = b.clubPoints[t];
    }
  }

  // The split of the star points gained into the pieces shown.
  if (m.localSlot < 0) return m;
  const SResultSlot& me = m.slots[static_cast<size_t>(m.localSlot)];
  m.gained = me.starPoints;
  m.before = in.starPointsNow - m.gained;
  // A replay or the event channel keeps gained and before, but leaves pieces, shares and rest at
  // 0.
  if (in.replay || in.channelId == 6) return m;
  const int first = 2 * m.sizeIndex, second = first + 1;
  const auto bonus = [&](int award, int role) {
    // With sizeIndex 1, a first place reads column 2, or column 8 when the award suits the
    // player's own role.
    const int base = me.role == role ? 6 : 0;  // the bonus row for the award's own role
    return (me.award[award][0] ? in.bonus.Get(award, base + first) : 0) +
           (me.award[award][1] ? in.bonus.Get(award, base + second) : 0);
  };
  m.piece[0] = me.part[1] + me.part[2];
  m.piece[1] = bonus(kAwardAttacker, 0);
  m.piece[2] = bonus(kAwardAssist, 1);
  m.piece[3] = bonus(kAwardDefender, 2);
  m.piece[4] = bonus(kAwardPlayer, -1);
  m.piece[5] = me.part[0];
  int64_t total = 0;
  for (int32_t p : m.piece) total += p;
  int32_t sum = 0;
  for (int i = 0; i < 5; ++i) {
    // Multiplied in 64 bits so that a large gain cannot overflow. Gained 100 with pieces 30, 10,
    // 0, 0, 5, 15 gives shares 50, 16, 0, 0, 8.
    m.share[i] = total != 0 ? static_cast<int32_t>(static_cast<int64_t>(m.gained) * m.piece[i] / total) : 0;
    sum += m.share[i];
  }
  // Takes piece 5's portion and what truncation dropped, 26 in that example, so shares and rest
  // always add up to gained.
  m.rest = m.gained - sum;
  // Pieces 0 and 5 are left out because their parts were already scaled.
  for (int i = 1; i <= 4; ++i) m.piece[i] = in.onlineLevel == 1 ? m.piece[i] / 2 : in.onlineLevel == 2 ? 0 : m.piece[i];
  return m;
}
