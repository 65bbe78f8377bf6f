/*
 * Turns commands of an actor script into calls on a player interface. The step function takes a
 * command once the script runs and the player is ready; the executor sends it through the IF /
 * WHILE gate, applies its speed and switches on the command code, cutting the text parameter apart
 * with small helpers. No state is kept here: script, flow state and actors all lie behind the
 * interface. Apart from that, a backward scan over the script's lines finds the player's last own
 * placement without running anything.
 */
#include "actor/PlayerScript.h"

#include <cmath>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringUtil.h"
#include "data/DataTextOps.h"

namespace {

// "[actor>]rest": the actor name (empty: this player) and the rest.
void SplitActor(const BrelWString& text, BrelString& actor, BrelString& rest) {
  // "BALL>1 2 3 90" gives actor "BALL" and rest "1 2 3 90"; without a ">" the whole text is the
  // rest. Parts after a second ">" are dropped.
  const BrelString narrow = text.ToString();
  const auto parts = BrelStringUtil::Split(narrow, ">");
  if (parts.size() < 2) {
    actor.clear();
    rest = narrow;
  } else {
    actor = parts[0];
    rest = parts[1];
  }
}

BrelVec3 Point(const SActorCommand& c) { return {c.values[0], c.values[1], c.values[2]}; }

// A POSITION's "[actor>]x y z yaw" as the command places it.
void PositionValues(const BrelString& rest, float (&v)[4]) {
  const auto parts = BrelStringUtil::Split(rest, " ");
  // Missing numbers leave v as it was, so callers zero it first: "1 2 3" then means yaw 0.
  for (size_t i = 0; i < parts.size() && i < 4; ++i) v[i] = BrelStringConverter::ToFloat(parts[i]);
}

void Talk(IScriptPlayer& p, const SActorCommand& c) {
  if (c.text.empty()) {
    p.Talk(-1, false);
    return;
  }
  // Empty fields are kept so that positions hold: in "12@@1" the 1 is still the third field, the
  // stop flag.
  const auto parts = BrelStringUtil::SplitKeepEmpty(c.text.ToString(), "@");
  const int32_t id = parts.empty() ? 0 : BrelStringConverter::ToInt(parts[0]);
  const bool window = parts.size() > 1 && BrelStringConverter::ToInt(parts[1]) != 0;
  const bool stop = parts.size() > 2 && BrelStringConverter::ToInt(parts[2]) != 0;
  p.Talk(id, window);
  if (stop) {
    p.Script().Stop();
    p.OnTalkStop();
  }
}

void AutoPass(IScriptPlayer& p) {
  const float a = p.YawDegrees() * (BrelMath::PI / 180.0f);
  const float fx = BrelMath::Sin(a), fz = BrelMath::Cos(a);
  const BrelVec3 me = p.ScriptPosition();
  // Lies below any cosine, so with no usable teammate it fails the -1 test at the end and the ball
  // goes 5 units straight ahead.
  float best = -2.0f;
  BrelVec3 target;
  for (const BrelVec3& mate : p.TeammatePositions()) {
    const BrelVec3 d = mate - me;
    const float l2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!(l2 > 0.0f)) continue;  // standing on the same spot: no direction
    const float r = BrelMath::FastInvSqrt(l2);
    // Cosine between the facing and the way to the mate: facing +z, an offset of (3, 0, 4) scores
    // 0.8. On a tie the earlier mate stays.
    const float score = d.x * r * fx + d.z * r * fz;
    if (score > best) {
      best = score;
      target = mate;
    }
  }
  if (best >= -1.0f)
    p.PassBall(target);
  else
    p.PassBall({me.x + 5.0f * fx, me.y, me.z + 5.0f * fz});
}

}  // namespace

void RunPlayerScriptStep(IScriptPlayer& player) {
  // Both checks come before NextCommand, so a busy player leaves the command in the script for a
  // later step.
  if (player.Script().StopFlag() != CActorScript::kRunning || !player.ReadyForCommand()) return;
  const SActorCommand c = player.Script().NextCommand();
  ExecutePlayerCommand(player, c);
}

void ExecutePlayerCommand(IScriptPlayer& p, const SActorCommand& c) {
  if (!ScriptFlowGate(p.Flow(), p, c)) return;
  // A speed near 0 keeps the current animation speed; fabs lets negative speeds through.
  if (std::fabs(c.speed) > 0.01f) p.SetAnimationSpeed(c.speed);
  BrelString actor, rest;
  const BrelString text = c.text.ToString();
  BrelVec3 pos;
  switch (c.command) {
    case kActInit:
    case kActInitActor:
      if (text.empty() || p.ActorKind(text) != 0) p.ResetActor(text);
      return;
    case kActSetup: {
      // Missing ids count as 0 (no item in that slot).
      uint32_t ids[12] = {};
      const auto parts = BrelStringUtil::Split(text, " ");
      for (size_t i = 0; i < parts.size() && i < 12; ++i) ids[i] = BrelStringConverter::ToUInt(parts[i]);
      p.ApplyAppearance(ids);
      return;
    }
    case kActPosition: {
      SplitActor(c.text, actor, rest);
      float v[4] = {0, 0, 0, 0};
      PositionValues(rest, v);
      if (actor.empty() || p.ActorKind(actor) != 0) p.PlaceActor(actor, {v[0], v[1], v[2]}, v[3]);
      return;
    }
    case kActMove:
      SplitActor(c.text, actor, rest);
      p.MoveActor(actor, BrelStringConverter::ToVec3(rest));
      return;
    case kActKick2Pos:
      p.ShootAt(Point(c));
      return;
    case kActKick2Actor:
      // Aims at where the actor is now; an unknown actor makes the command do nothing.
      if (p.ActorPosition(text, pos)) p.ShootAt(pos);
      return;
    case kActPowerPass:
      p.PowerPass(Point(c), c.values[3]);
      return;
    case kActEnd:
      p.ResetForScript();
      return;
    case kActTalk:
      Talk(p, c);
      return;
    case kActEffect:
      p.ScreenEffect(text);
      return;
    case kActHoldBall:
      p.HoldBall();
      return;
    case kActAutoPass:
      AutoPass(p);
      return;
    case kActAutoShoot:
      p.AutoShoot();
      return;
    case kActAddDropItems:
      for (const BrelString& id : BrelStringUtil::Split(text, " ")) p.AddDropItem(BrelStringConverter::ToInt(id));
      return;
    case kActAddEquipItems:
      for (const BrelString& id : BrelStringUtil::Split(text, " ")) p.AddItem(BrelStringConverter::ToInt(id), 3);
      return;
    case kActAddScore:
      if (text == "BALL") p.ReportBallHit();
      return;
    case kActUseItem:
      p.UseItem(c.number);
      return;
    case kActUseSa:
      p.UseSpecialAction(c.number);
      return;
    case kActUseUa:
      p.UseUltimateAction();
      return;
    case kActMoveToTarget:
      if (p.ActorPosition(text, pos)) p.MoveToPosition(pos);
      return;
    case kActEnum: {
      const auto items = BrelStringUtil::Split(RemoveWideChar(c.text, u' ').ToString(), ",");
      for (size_t i = 0; i < items.size(); ++i) {
        const auto kv = BrelStringUtil::Split(items[i], "=");
        if (kv.empty()) continue;
        // An entry without "=" takes its own index, not the previous value plus one: "A,B=5,C"
        // gives 0, 5 and 2.
        const int32_t value = kv.size() > 1 ? BrelStringConverter::ToInt(kv[1]) : static_cast<int32_t>(i);
        p.Script().AddEnumValue(kv[0].ToWString(), value);
      }
      return;
    }
    case kActDefineValue: {
      const auto parts = BrelStringUtil::Split(text, "@");
      if (parts.size() >= 2) p.Script().DefineValue(parts[0].ToWString(), parts[1].ToWString());
      return;
    }
    case kActSetValue: {
      const auto parts = BrelStringUtil::Split(text, "=");
      if (parts.size() >= 2) p.Script().AssignValue(parts[0].ToWString(), parts[1].ToWString());
      return;
    }
    default:
      return;  // the commands a player does nothing for
  }
}

bool LastOwnPlace(const CActorScript& script, int32_t line, BrelVec3& place, float& yawDegrees) {
  static const BrelWString kPosition(u"POSITION:");
  // Scans backwards so the latest placement wins. The given line itself is excluded, a number past
  // the end is clamped, and 0 finds nothing.
  for (int32_t i = std::min<int32_t>(line, static_cast<int32_t>(script.LineCount())) - 1; i >= 0; --i) {
    const BrelWString& text = script.Line(static_cast<size_t>(i));
    if (text.size() <= kPosition.size() || text.compare(0, kPosition.size(), kPosition) != 0) continue;
    // "POSITION:parameter:speed".
    const size_t end = text.find(u':', kPosition.size());
    BrelString actor, rest;
    SplitActor(BrelWString(text.substr(kPosition.size(), end == BrelWString::npos ? BrelWString::npos : end - kPosition.size())),
               actor, rest);
    // A placement of a named actor does not count; the search goes on to older lines. The outputs
    // are written only on success.
    if (!actor.empty()) continue;
    float v[4] = {0, 0, 0, 0};
    PositionValues(rest, v);
    place = BrelVec3(v[0], v[1], v[2]);
    yawDegrees = v[3];
    return true;
  }
  return false;
}
