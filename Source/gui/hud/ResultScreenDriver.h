#pragma once
// The program's result screen: the loading state opens it after a normal
// match that asks for one, hands it the script codes it does not run
// itself and closes it at its exit. It reads the normal match's set-up
// (the result block and the player records), the current character and
// the bonus table of the game data.
#include <memory>

class BrelScene;

#include "Engine/scene/BrelCamera.h"
#include "gui/hud/StageResult.h"
#include "loading/LoadingState.h"

class CResultScreenDriver : public ILoadingResultScreen, public IResultHost {
 public:
  CResultScreenDriver();
  ~CResultScreenDriver() override;
  void Open(CLoadingState& state) override;
  void Run(CLoadingState& state) override;
  void Close() override;
  void Frame(CLoadingState& state) override;
  CStageResult* Screen() const { return m_screen.get(); }

  // IResultHost.
  int ScriptCode() const override;
  void NextScriptStep() override;
  std::u16string Text(int32_t id) const override;
  int32_t LevelByExp(int32_t exp) const override;
  void ExpRange(int32_t level, int32_t& low, int32_t& high) const override;
  int32_t CharacterExperience() const override { return m_experience; }
  void PlayMusic(const char* name) override;
  void PlayBoardSound() override;
  std::string MapPreviewFolder(int32_t mapId) const override;
  void Continue() override;
  std::vector<int> CodesAhead() const override;
  float WaitLeft() const override;

 private:
  CLoadingState* m_state = nullptr;
  std::unique_ptr<CStageResult> m_screen;
  // The podium's camera in the scene drawn while the screen runs, and the
  // camera that scene had before.
  std::unique_ptr<BrelCamera> m_camera;
  BrelScene* m_scene = nullptr;
  BrelCamera* m_sceneCamera = nullptr;
  int32_t m_experience = 0;
  // The set-up the screen reads: the normal match's, its player map
  // holding the computer players under their slots as the match had them.
  CMatchSetup m_setup;
  bool m_ownRoot = false;
  bool m_ownGroup = false;
};
