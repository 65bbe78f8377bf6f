/*
 * Answers a script's questions about the match from plain public fields that a test sets, and
 * turns most calls that would act on the match into text lines in one shared log. The player and
 * the ball are centre points with a half size, and their boxes are built on request, so a test
 * moves a target with one assignment. MoveBall writes the same field that the box and position
 * queries read, so the next query sees the new place. A derived world can refresh these fields
 * first and then pass the query on to this one.
 */
#pragma once
// A recording stand-in of the match around scripted objects: the local
// player ("SelfPlayer") and the ball as boxes the test moves frame by
// frame, and every hook a script calls written down in order.
#include <string>
#include <vector>

#include "game/ScriptActorScript.h"

struct CScriptTestWorld : IScriptWorld {
  bool missionActive = true;
  bool confirmed = true;
  bool hasPlayer = true, hasBall = true;
  BrelVec3 player{100, 0, 100}, ball{100, 0, 100};
  float playerHalf = 0.3f, ballHalf = 0.2f;
  bool playerUpdates = true, ballUpdates = true;
  BrelString animation = "Breathing";
  bool canTakeItem = true;
  bool holdsBall = false;
  // MatchRand hands this out and then adds one, so the draws are 7, 8, 9 and so on, and repeat
  // exactly in a second world that makes the same calls.
  int32_t rand = 7;
  std::vector<std::string> log;
  std::vector<BrelVec3> ballMoves;

  static BrelAABB Box(const BrelVec3& c, float h) { return BrelAABB(c - BrelVec3{h, h, h}, c + BrelVec3{h, h, h}); }
  bool IsPlayer(const BrelString& n) const { return hasPlayer && n == "SelfPlayer"; }

  bool MissionActive() const override { return missionActive; }
  bool Confirmed() const override { return confirmed; }
  // The player is kind 1 and the ball kind 2 here, while TargetUpdates and TargetPosition number
  // them 0 and 3. On false the box is left untouched.
  bool TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const override {
    if (kind == 1 && IsPlayer(name)) return box = Box(player, playerHalf), true;
    if (kind == 2 && hasBall) return box = Box(ball, ballHalf), true;
    return false;
  }
  bool TargetUpdates(int32_t type, const BrelString& name, const IScriptBody&) const override {
    if (type == 0) return IsPlayer(name) && playerUpdates;
    if (type == 3) return hasBall && ballUpdates;
    return false;
  }
  bool TargetPosition(int32_t type, const BrelString& name, const IScriptBody&, BrelVec3& p) const override {
    if (type == 0 && IsPlayer(name)) return p = player, true;
    if (type == 3 && hasBall) return p = ball, true;
    return false;
  }
  BrelString PlayerAnimation(const BrelString&) const override { return animation; }
  bool PlayerCanTakeItem(const BrelString& n) const override { return IsPlayer(n) && canTakeItem; }
  bool PlayerHoldsBall(const BrelString& n) const override { return IsPlayer(n) && holdsBall; }
  void AddPlayerItem(const BrelString& n, int32_t id) override {
    if (IsPlayer(n)) log.push_back("item " + std::to_string(id));
  }
  void MoveObject(const BrelString& n, const BrelVec3&) override { log.push_back("move-object " + n); }
  bool ShowObject(const BrelString& n, bool on) override {
    log.push_back((on ? "show " : "hide ") + n);
    return false;
  }
  bool ObjectRenders(const BrelString&) const override { return false; }
  // Without a ball nothing is recorded. Moves go into ballMoves and not into the log, so their
  // order against the logged calls is not kept.
  bool MoveBall(const BrelVec3& p) override {
    if (!hasBall) return false;
    ball = p;
    ballMoves.push_back(p);
    return true;
  }
  bool ActorPosition(const BrelString& n, BrelVec3& p) const override {
    if (n == "COACH" || n == "Coach" || n == "coach") return p = BrelVec3{3, 0, -8}, true;
    return false;
  }
  void OnObjectHit(const IScriptBody& a, int32_t kind, const BrelString& t) override {
    log.push_back("hit " + std::to_string(a.ScriptId()) + " " + std::to_string(kind) + " " + t);
  }
  void ShowEffect(const IScriptBody&, const SScriptEffect& e) override {
    log.push_back("effect " + e.name + " " + std::to_string(e.id));
  }
  void HideEffect(const IScriptBody&, int32_t id) override { log.push_back("hide-effect " + std::to_string(id)); }
  void PlaySound(const IScriptBody&, const char* file) override { log.push_back(std::string("sound ") + file); }
  int32_t MatchRand() override { return rand++; }

  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // With "hide gate" and "hide-effect 4" logged, "hide" counts 2 and "hide " with the space counts
  // 1.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};
