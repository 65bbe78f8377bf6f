#pragma once
// The objects that special actions leave on the pitch: the flying word of
// the shout (fells the first opponent it meets, ends on the map or when
// its flight is over) and the defence wall (pushes every player but its
// owner out of its box and stands in the free ball's way). Both are item
// actors of the item group.
#include <cstdint>

#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "actor/Ball.h"
#include "actor/ItemActors.h"

class CShoutWord : public CItemActor {
 public:
  static constexpr int32_t kFlightFrames = 120;  // the word's animation
  static constexpr float kSpeed = 0.1f;          // units a frame along its heading

  CShoutWord(SActorContext& ctx, int32_t team);
  void UpdateItem(float dt) override;
  // Where the word's collision box stands now.
  BrelVec3 BoxCentre() const;

 private:
  bool HitsOpponent();
  bool HitsMap();
  BrelSharedPtr<BrelPhyBaseGeom> m_box;
  BrelTriColResBuf m_contacts{8};
};

class CPlayer;

class CDefenseWall : public CItemActor {
 public:
  // `owner` is never pushed by his wall (null on a restore: the bytes
  // name him).
  CDefenseWall(SActorContext& ctx, const CPlayer* owner);
  int32_t GetActorKind() const override { return 1001; }
  void Setup();
  bool IsSetUp() const { return m_setUp != 0; }
  void UpdateItem(float dt) override;
  void PushPlayers();

 protected:
  void SaveItem(CStateWriter& out) const override;
  bool RestoreItem(CStateReader& in) override;

 private:
  void PlaceShape();
  void MakeShape();
  CBallObstacle m_shape;
  BrelTriColResBuf m_contacts{8};
  int32_t m_setUp = 0;
};
