#pragma once
// A stand-in actor that stands somewhere: kind, id, team, position,
// heading, name, match-record id and (as a ball) its holder. No state to
// step or save.
#include <string>

#include "game/ActorQueries.h"
#include "game/MatchWorld.h"

class StandInFigure : public IMatchActor, public IMatchActorView {
 public:
  StandInFigure(EMatchActorKind kind, int32_t id, int32_t team, BrelVec3 at, std::string name = {}, int32_t record = -1)
      : kind(kind), id(id), team(team), at(at), name(std::move(name)), record(record) {}
  EMatchActorKind Kind() const override { return kind; }
  int32_t Id() const override { return id; }
  int32_t Team() const override { return team; }
  void Step(CMatchWorld&) override {}
  void SaveState(CStateWriter&) const override {}
  bool RestoreState(CStateReader&) override { return true; }
  void Describe(std::string&) const override {}
  BrelVec3 GetPosition() const override { return at; }
  float GetYaw() const override { return yaw; }
  std::string GetActorName() const override { return name; }
  int32_t GetRecordId() const override { return record; }
  int32_t GetHolderId() const override { return holder; }

  EMatchActorKind kind;
  int32_t id, team;
  BrelVec3 at;
  std::string name;
  int32_t record;
  float yaw = 0.0f;
  int32_t holder = -1;
};
