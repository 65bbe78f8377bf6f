#pragma once
// The markers the game mode hangs on the local player: the mouse
// destination effect, the flat charge arrow and the 3D charge marker. They
// only show the player's state; nothing of the simulation reads them, and
// all of them stay hidden while a replay plays.
#include <cstdint>

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/BrelModelNode.h"
#include "game/ThrottledEffectNode.h"

// What a marker reads of its player.
class IMarkerOwner {
 public:
  virtual ~IMarkerOwner() = default;
  virtual float GetHeading() const = 0;  // radians about Y
  virtual int32_t GetCharacterState() const = 0;
  virtual bool IsMarkerOff() const = 0;
  virtual float GetStoredPower() const = 0;  // the kick being charged
  virtual float GetMaxPower() const = 0;     // attribute 2
  // Draws the player faded (1, 1, 1, alpha), or with its own colour.
  virtual void SetFade(float alpha) = 0;
  virtual void RestoreOwnColor() = 0;
  // 1 holds the ball, 2 has just received it.
  virtual int32_t GetHoldState() const = 0;
  virtual int32_t GetActionState(int32_t action) const = 0;
};

// Where a node goes: matrix reset, then moved to the position.
void PlaceNodeAt(BrelNode* node, const BrelVec3& position);

class CEffectMarker : public CThrottledEffectNode {
 public:
  CEffectMarker(IMarkerOwner* owner, bool sideFlag);
  const char* GetRuntimeClass() const override { return "CEffectMarker"; }
  bool Update(float dt, bool force, bool recurse) override;

 private:
  IMarkerOwner* m_pOwner;
};

class CArrowMarker : public BrelNode {
 public:
  // The three arrow images, weak to full.
  static constexpr float kStageUV[3][4] = {{0.5546875f, 0.0f, 0.8203125f, 0.78125f},
                                           {0.28125f, 0.0f, 0.546875f, 0.78125f},
                                           {0.0f, 0.0f, 0.2734375f, 0.78125f}};
  CArrowMarker(IMarkerOwner* owner, BrelNode* parent);
  const char* GetRuntimeClass() const override { return "CArrowMarker"; }
  bool Update(float dt, bool force, bool recurse) override;
  // The image for a charge (1 full, above "WeakKickLimit" strong, below it
  // weak; exactly at the limit the image stays) and the arrow's length.
  void SetCharge(float charge);
  void UpdatePlayerFade();
  int32_t GetStage() const { return m_nStage; }
  float GetCharge() const { return m_fCharge; }
  Brel2DRect* GetRect() const { return m_pRect; }

 private:
  IMarkerOwner* m_pOwner;
  Brel2DRect* m_pRect;  // child
  float m_fCharge = 0.0f;
  int32_t m_nStage = 0;
  float m_fHeading = 0.0f;
};

class CModelMarker : public BrelModelNode {
 public:
  CModelMarker(IMarkerOwner* owner, BrelNode* parent, const BrelString& model, const BrelString& animation);
  ~CModelMarker() override;
  const char* GetRuntimeClass() const override { return "CModelMarker"; }
  bool Update(float dt, bool force, bool recurse) override;
  void SetCharge(float x);
  void UpdatePlayerFade();
  void SetVisibleFlag(bool on) { m_bVisible = on; }
  CArrowMarker* GetArrow() const { return m_pArrow; }

 private:
  IMarkerOwner* m_pOwner;
  BrelAnimationController* m_pAnimation;
  float m_fHeading = 0.0f;
  bool m_bVisible = true;
  CArrowMarker* m_pArrow;  // under the same parent
  BrelNode* m_apBones[3] = {nullptr, nullptr, nullptr};
  BrelMat4 m_aBoneRest[3];
  // Tuning ids 1000 to 1005, read at the first charge.
  float m_aBend[6] = {0, 0, 0, 0, 0, 0};
};
