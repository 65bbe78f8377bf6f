#pragma once
// The base of every screen: a widget tree from an XML layout, up to three
// 3D scene parts from an XML scene file, and a 2D root node for sprites.
// The GUI state (and the game modes for their in-match screens) drive a
// screen through the virtual operations below; 0 from an input operation
// means the event was consumed.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Engine/app/BrelEvent.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelString.h"

class BrelNode;
class BrelHierarchy;

// One entry of an animation table: {id, engine animation name, id of the
// animation that follows}.
struct SAnimEntry {
  int32_t id = 0;
  BrelString name;
  int32_t next = 0;
};

struct SStageNodeDesc {
  bool render = false;
  bool update = false;
  uint32_t face = 0;
  BrelString model;
  BrelString name;
  float toon = 0.0f;
  int type = 0;  // 1 plain node, 2 model, 3 assembled figure
  int layer = 0;  // render layer (0: the parent's); what hangs under the node takes it too
  std::array<uint32_t, 12> parts{};
  std::vector<SAnimEntry> animations;
};

struct SStageScenePart {
  BrelString model;
  BrelNode* root = nullptr;  // null when the scene file has no part here
  // Node descriptions by exact name; a later one of a name replaces it.
  std::map<BrelString, SStageNodeDesc, BrelStringLess> nodes;
};

// Input events as the engine hands them to screens.
using BREL_InputEvent = BREL_UEvent;

class CStage {
 public:
  static constexpr int kScenePartCount = 3;

  CStage();
  virtual int DefersLayout() { return 0; }
  virtual ~CStage();
  virtual void ResetView() {}
  virtual int OnKeyboardKeyUp(const BREL_UEvent&) { return 1; }
  virtual int OnKeyboardKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnKeyboardChar(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragStart(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragEnd(const BREL_UEvent&) { return 1; }
  virtual int OnMouseClick(const BREL_UEvent&) { return 1; }
  virtual int OnMouseWheelRoll(const BREL_UEvent&) { return 1; }
  virtual int OnReservedInput(const BREL_UEvent&) { return 1; }
  virtual int OnMouseMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDoubleClick(const BREL_UEvent&) { return 1; }
  virtual int OnJoystickKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnJoystickKeyUp(const BREL_UEvent&) { return 1; }
  virtual void OnCameraAnimaionOver(int camera) { (void)camera; }
  virtual void OnReserved(int) {}
  virtual void SetState(int state) { m_nState = state; }
  virtual void Init();
  virtual void Update() {}
  virtual void ShutCB() {}
  virtual void SuspendCB() {}
  virtual void ResumeCB() {}
  virtual void OnClose() {}
  virtual void Show(bool visible, bool active);
  virtual void Rebuild3DScene() {}
  virtual const char* GetName() { return nullptr; }
  virtual const char* GetLayoutFile() { return nullptr; }
  virtual const char* GetSceneFile() { return nullptr; }
  virtual void LoadLayout(bool force, const char* parentName);

  BrelNode* GetRootNode() const { return m_p2DRoot; }
  int GetState() const { return m_nState; }
  const SStageScenePart& GetScenePart(int i) const { return m_parts[i]; }
  SStageScenePart& GetScenePart(int i) { return m_parts[i]; }
  // The functor registered under a handler name (the lookup enters an empty
  // entry for an unknown name, as the layout binding does).
  BRELGUI::CEventFunctor* FindHandler(const std::string& name) { return m_eventMap[name]; }
  size_t GetHandlerCount() const { return m_eventMap.size(); }
  // The GUI scene is going away with every node in it: drop the pointers
  // to nodes it holds, free the ones it does not.
  void ForgetSceneNodes();

 protected:
  // Derived constructors enter their functors here.
  void RegisterHandler(const std::string& name, BRELGUI::CEventFunctor* functor) { m_eventMap[name] = functor; }
  // Reads the scene file into the three parts and builds their nodes.
  bool LoadSceneFile(const char* path);
  void LoadSceneNodes(const BrelHierarchy* modelNode, BrelNode* parent, int part);
  void ClearSceneParts();

  std::string m_strPath;  // where a derived GetLayoutFile / GetSceneFile builds its path

 private:
  SStageScenePart m_parts[kScenePartCount];
  BrelNode* m_p2DRoot = nullptr;
  std::map<std::string, BRELGUI::CEventFunctor*> m_eventMap;
  int m_nState = 0;
};

// Shows or hides the direct children of a widget (the widget keeps its own
// visibility); only while the GUI state is active.
void SetWidgetChildrenVisible(const BrelString& name, bool visible);
void SetWidgetVisible(const BrelString& name, bool visible);
