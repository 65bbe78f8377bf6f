/*
 * Drives one computer player: each Update counts down a wait, may spend a carried item, then lets
 * the current state act. The action methods, such as Kick, Dash and MoveTo, turn a decision into
 * records and queue them on the player through Issue, IssueSA or UseFirstItem. Random choices draw
 * from the manager's shared sequence, so the number and order of draws is part of the behaviour.
 */
#include <algorithm>

#include "Ai/AIManager.h"
#include "Engine/scene/BrelMath.h"

#include "actor/Action.h"
#include "actor/ActorContext.h"
#include "actor/Player.h"
#include "game/MatchInput.h"
#include "game/MatchWorld.h"

// ---- Controller ----

CAIControler::CAIControler(CAIManager& mgr, CPlayer& player, int32_t gameType)
    : gameTypeCode(gameType), m_mgr(mgr), m_player(player) {
  current = AIStateTable(3, BALL_NOBODY);
  config = SAIConfig();
  LoadConfig(1001);
  // One state for each ball situation, 0 to 4, for this controller's style; ChangeSituation
  // indexes this array.
  for (int s = 0; s < 5; ++s) situationStates[s] = AIStateTable(style, s);
}

bool CAIControler::LoadConfig(int32_t id, const std::string& root) {
  const bool ok = LoadAIConfigXml(config, "AIConfig.xml", id, root);
  // Trimming comes after the load because the entry's values would overwrite the cleared flags. It
  // also runs when the load fails, so the defaults are trimmed too.
  config.TrimForGameType(gameTypeCode);
  return ok;
}

SAIPoint CAIControler::Pos() const { return {m_player.Position().x, m_player.Position().z}; }
float CAIControler::Fury() const { return m_player.Fury(); }

int32_t CAIControler::Draw() { return m_mgr.Draw(); }
float CAIControler::DrawFraction() { return static_cast<float>(Draw()) * (1.0f / 32768.0f); }
// Both ends are included: DrawInt(3, 7) with a draw of 12 gives 3 + 12 % 5 = 5. The span is
// computed in 64 bits so that b - a + 1 cannot overflow.
int32_t CAIControler::DrawInt(int32_t a, int32_t b) {
  return a + aigeo::Mod(Draw(), static_cast<int64_t>(b) - a + 1);
}

// Takes exactly two draws, first the angle and then the distance, even for a radius of zero.
SAIPoint CAIControler::Scatter(SAIPoint p, float radius) {
  const int32_t d1 = Draw();
  const int32_t d2 = Draw();
  const float angle = static_cast<float>(d1) * (1.0f / 32768.0f) * 6.28318f;
  const float dist = static_cast<float>(d2) * (1.0f / 32768.0f) * radius;
  p.x += dist * BrelMath::Cos(angle);
  p.z += dist * BrelMath::Sin(angle);
  return p;
}

void CAIControler::Update() {
  if (current == nullptr || !active) return;
  if (waiting) {
    // With a limit of 90 and a counter at 0, ninety calls return here and the ninety-first runs
    // on. Items are held back during the wait as well.
    if (waitCounter < waitLimit) {
      ++waitCounter;
      return;
    }
    waiting = false;
  }
  // Items first: a carried item may be spent before the state decides.
  if (m_player.GetItemCount() > 0) {
    const int32_t id = m_player.GetItemAt(0)->id;
    const float f = Fury();
    const int n = m_player.GetItemCount();
    // These items are kept until fury is below the threshold, or until three or more items are
    // carried. Other items are spent at once.
    if (id == 6000 || id == 8001) {
      if (f < 600.0f || n >= 3) UseFirstItem();
    } else if (id == 6008 || id == 8009) {
      if (f < 800.0f || n >= 3) UseFirstItem();
    } else {
      UseFirstItem();
    }
  }
  current->Execute(*this);
}

void CAIControler::ChangeSituation(int situation) {
  CAIControlState* next = situationStates[situation];
  if (current != nullptr) current->Exit(*this);
  // Set between Exit and Enter, so Enter already finds the new state in `current`. Choosing the
  // same state again still exits and re-enters it.
  current = next;
  if (next != nullptr) next->Enter(*this);
}

void CAIControler::Issue(uint8_t kind, float x, float y, float z, uint8_t flag) {
  SMatchCommand c;
  c.kind = kind;
  c.playerId = static_cast<uint8_t>(m_player.Id() & 0xFF);
  c.flag = flag;
  const float p[3] = {x, y, z};
  c.SetPoint(p);
  m_player.AddControl(c);
  ++commandCount;
  lastKind = kind;
  lastPoint[0] = x, lastPoint[1] = y, lastPoint[2] = z;
}

void CAIControler::IssueSA(int32_t actionId) {
  SActionRecord r;
  r.playerId = static_cast<uint8_t>(m_player.Id() & 0xFF);
  r.id = actionId;
  m_player.AddSAControl(r);
  ++commandCount;
  lastSpecial = actionId;
}

// Face-towards has no kind of its own in the input layer's list: it is the
// player's handler 9, which computer players reach directly.
constexpr uint8_t kCmdFaceTowards = 9;

void CAIControler::Kick(SAIPoint p) { Issue(kCmdKick, p.x, 0.5f, p.z, 1); }

void CAIControler::PassToPoint(SAIPoint p) {
  if (config.bUseAutoPass) Issue(kCmdPassDirection, p.x, 0.8f, p.z, 0);
}

void CAIControler::PassToPlayer(const CPlayer* r) {
  if (r == nullptr) return;
  // The record names the receiver by his match index, as every record does.
  const int32_t index = m_player.Context().PlayerIndex(static_cast<uint32_t>(r->Id()));
  if (index < 0) return;
  const auto x = static_cast<float>(index);
  // The index travels as a float in all three coordinates of the point.
  Issue(kCmdPassToPlayer, x, x, x, 1);
}

void CAIControler::Dash(SAIPoint p) {
  if (!config.bUseDash) return;
  // The move goes first to give the direction, then the special action follows.
  Issue(kCmdMoveTo, p.x, 0.0f, p.z, 0);
  IssueSA(1000);
}

void CAIControler::OverheadKick(SAIPoint p) {
  Issue(kCmdFaceTowards, p.x, 0.5f, p.z, 0);
  IssueSA(2003);
}

void CAIControler::UseUltimate(SAIPoint p) {
  Issue(kCmdFaceTowards, p.x, 0.5f, p.z, 0);
  Issue(kCmdUltimate, p.x, 0.5f, p.z, 0);
}

void CAIControler::Shoot(SAIPoint p) {
  // A setting of n means about one chance in n: with 4, a draw of 8 scatters the target and 9 does
  // not. Mod gives 0 for n = 0, so a setting of 0 takes the branch every time. A scatter uses two
  // further draws before the next test.
  if (aigeo::Mod(Draw(), config.nSelfShootProbability) == 0) p = Scatter(p, 5.0f);
  if (aigeo::Mod(Draw(), config.nUseKiciProbability) == 0) {
    m_player.kickPower = m_player.GetAttribute(2);
    if (CAction* a = m_player.Layer(2)) a->Resume();
    Issue(kCmdPassDirection, p.x, 0.5f, p.z, 1);
  } else {
    Issue(kCmdKick, p.x, 0.5f, p.z, 1);
  }
}

// Aims two units past the target: from (0,0) to (3,4) the direction is about (0.6, 0.8) and the
// aim (4.2, 5.6). Clipping comes last, because the extended point may fall inside a forbidden
// region.
void CAIControler::MoveTo(SAIPoint p) {
  const SAIPoint q = Pos();
  const SAIPoint d = aigeo::Normalised({p.x - q.x, p.z - q.z});
  SAIPoint aim{p.x + 2.0f * d.x, p.z + 2.0f * d.z};
  m_mgr.ClipToRegions(q, aim);
  Issue(kCmdMoveTo, aim.x, 0.5f, aim.z, 0);
}

void CAIControler::Push(SAIPoint /*p*/) {
  if (!config.bUsePush) return;
  // A draw of 25 gives 25 % 21 + 10 = 14. With pushing switched off, no draw is taken.
  m_player.kickPower = static_cast<float>(Draw() % 21 + 10);
  if (CAction* a = m_player.Layer(0)) a->ActionQuitNext("Attack");
  ++commandCount;
}

void CAIControler::UseFirstItem() {
  const SCarriedItem* item = m_player.GetItemAt(0);
  if (item == nullptr) return;
  SActionRecord r;
  r.playerId = static_cast<uint8_t>(m_player.Id() & 0xFF);
  r.value = static_cast<uint8_t>(item->uses & 0xFF);
  r.id = item->id;
  m_player.AddItemControl(r);
  ++commandCount;
}
