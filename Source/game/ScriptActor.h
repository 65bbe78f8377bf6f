#pragma once
// A scene node of resource type RES_MODEL: stands at its template position
// and draws its model prototype there. It can run an event script (the
// command list and the events of CScriptActorScript) as the body the
// script moves, hides and animates; the match's CScriptActorSet steps it
// and saves it with the match state.
#include "Engine/scene/BrelMat4.h"
#include "game/MapPrototypeNode.h"
#include "game/SceneInfo.h"
#include "game/ScriptActorSet.h"

class CMapModelObject;

class CScriptActor : public CMapPrototypeNode<CMapModelObject>, public IScriptObject {
 public:
  CScriptActor(CGameMap* map, CMapModelObject* prototype, const SceneNodeRecord& record);
  const char* GetRuntimeClass() const override { return "CScriptActor"; }

  // The own box when asked for it and there is one; otherwise false.
  virtual bool GetLocalBounds(bool useOwnBox, BrelVec3& min, BrelVec3& max) const;
  virtual int32_t GetID() const { return m_id; }
  virtual void SetRunning(bool on) { m_script.SetRunning(on); }
  bool IsRunning() const { return m_script.IsRunning(); }
  // Back to the placement matrix, script not started.
  virtual void Reset();
  virtual const BrelMat4& GetInitialMatrix() const { return m_placement; }
  virtual void SetInitialMatrix(const BrelMat4& m) { m_placement = m; }
  // Loads an event script (false when it does not parse: no commands, no
  // events); ClearScript empties it.
  // `world` hides the effects the old script kept.
  virtual bool LoadScript(const BrelString& path, IScriptWorld* world = nullptr) {
    return m_script.LoadFile(path, world, this);
  }
  virtual void ClearScript(IScriptWorld* world = nullptr) { m_script.Clear(world, this); }
  bool MarkerShown() const { return m_marker; }

  // ---- IScriptObject ----
  const BrelString& ObjectName() const override { return m_objectName; }
  CScriptActorScript& Script() override { return m_script; }
  bool Renders() const override { return IsRender(); }
  int32_t ScriptId() const override { return m_id; }
  bool IsUpdating() const override { return IsUpdate(); }
  void SetShown(bool on) override {
    EnableRender(on);
    EnableUpdate(on);
  }
  void ShowMarker(bool on) override { m_marker = on; }
  bool PlayAnimation(const BrelString& name) override;
  BrelVec3 Position() const override { return GetPosition(); }
  void Translate(const BrelVec3& d) override { WTranslate(d); }
  BrelAABB WorldBox() const override;
  void SaveBody(CStateWriter& out) const override;
  bool RestoreBody(CStateReader& in) override;

 private:
  BrelString m_objectName;
  CScriptActorScript m_script;
  bool m_hasBox = false;
  bool m_marker = false;
  BrelVec3 m_boxMin;
  BrelVec3 m_boxMax;
};
