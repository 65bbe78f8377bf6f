#pragma once
// The loading state's drawn screen: its scene "LOADING_SCENE" with the 2D
// view "loading", the background and front pictures of a folder drawn at
// random, the cover, the gauge over the screen's gauge mark and the player
// list (CStageLoadNormal); for the result (loading type 3) the two cameras,
// the turning earth of "scene.tsm" and the two clouds. The state's model
// (SLoadingScreenModel) says what each part shows.
#include <memory>
#include <string>

#include "gui/Stage.h"
#include "loading/LoadingState.h"

class Brel2DRect;
class Brel2DView;
class BrelCamera;
class BrelModelNode;
class BrelScene;

// The loading screen's widgets ("gui_load_nm").
class CStageLoadNormal : public CStage {
 public:
  const char* GetName() override { return "gui_load_nm"; }
  const char* GetLayoutFile() override;
  // 0 shows the player list (the names and states the model holds), 1
  // hides it; both show the loading caption.
  void SetState(int state) override;
  void ShowWaiting();
};

class CLoadingScreen : public ILoadingScene {
 public:
  CLoadingScreen();
  ~CLoadingScreen() override;
  void Build(int loadingType) override;
  void Show(int loadingType) override;
  void Draw(const SLoadingScreenModel& screen) override;
  void Release() override;

  // The picture folder the last build chose ("" before one).
  const std::string& PictureFolder() const { return m_folder; }
  CStageLoadNormal* Screen() const { return m_stage.get(); }
  Brel2DRect* Gauge() const { return m_gauge; }
  // The framed picture in front of the ground (none before a build).
  Brel2DRect* Front() const { return m_front; }

 private:
  void BuildNormal(int loadingType, const std::string& root);
  void BuildResult(const std::string& root);
  std::string ChoosePictureFolder(const std::string& root) const;

  int m_type = 0;
  BrelScene* m_scene = nullptr;  // owns every node below
  Brel2DView* m_view = nullptr;
  Brel2DRect* m_cover = nullptr;
  Brel2DRect* m_gauge = nullptr;
  Brel2DRect* m_front = nullptr;
  Brel2DRect* m_clouds[2] = {};
  float m_gaugeCell[4] = {};  // the full gauge's cell: left, top, right, bottom
  BrelCamera* m_cameras[2] = {};
  BrelModelNode* m_model = nullptr;
  std::unique_ptr<CStageLoadNormal> m_stage;
  std::string m_folder;
  bool m_schemeLoaded = false;
  // What the last draw showed, so each change is written once.
  int m_gaugeStep = -1;
  bool m_waiting = false;
  std::u16string m_states[6];
};
