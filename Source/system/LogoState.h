#pragma once
// The first state: shows the logo and a progress gauge while it builds
// every other global manager in a fixed order, then hands over to the GUI
// state. Step 0 builds the system objects and sets the ready flag; step 1
// builds the game objects; step 2 spreads textures, sound, the GUI scheme
// and the GUI scene over frames; step 3 plays the opening movie; step 4
// schedules the GUI state and the network event task.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelState.h"
#include "system/LogoLayout.h"

// One rectangle of the preloading view.
struct LogoNode {
  std::string name;
  std::string texture;
  LogoRect rect;
  LogoRect textureRect;
  int layer = 0;  // 0: the engine's default layer
  bool visible = true;
  bool enabled = true;
};

class Brel2DView;
class Brel2DRect;
class BrelMovieRect;

class CLogoState : public BREL_CState {
 public:
  static constexpr const char* kLogoIni = ".\\logo.ini";
  static constexpr const char* kMovieFile = "Resource/movie/Opening.mpg";

  CLogoState();
  ~CLogoState() override;

  // The five step callbacks (steps 0 to 4).
  void LoadSystem();
  void CreateManagers();
  void LoadGuiAndMovie();
  void WaitMovie();
  void StartGui();

  int Progress() const { return m_nProgress; }
  bool MovieContinue() const { return m_bMovieContinue != 0; }
  bool HasView() const { return m_bViewBuilt; }
  bool HasMovie() const { return m_bMovieBuilt; }
  // The view's nodes in creation order: "pic", "guage_bg", "guage", "guage_cover".
  const std::vector<LogoNode>& Nodes() const { return m_nodes; }
  // The preloading view in the game system's scene (null when gone).
  const Brel2DView* View() const { return m_pView; }

  // Tests: what the steps did, in order ("step0", "CreateGameObjects", ...).
  void SetEventJournal(std::function<void(const std::string&)> journal) { m_journal = std::move(journal); }

  // The listener's handlers: a key release or a mouse click during the
  // movie step skips the movie.
  void OnSkipInput();

 protected:
  void EntryCB() override { LoadSystem(); }
  void OpenCB() override { CreateManagers(); }
  void MainCB() override { LoadGuiAndMovie(); }
  void ShutCB() override { WaitMovie(); }
  void ExitCB() override { StartGui(); }

 private:
  class Listener;
  void Note(const std::string& what);
  std::string LogoTexture(const char* key, const char* fallback) const;
  void BuildView();
  void RedrawGauge();
  void UpdateScene();
  LogoNode* Node(const std::string& name);
  void SyncRect(const LogoNode& node);
  void DestroyView();

  std::uint8_t m_bMovieContinue = 1;
  std::unique_ptr<Listener> m_pListener;
  bool m_bViewBuilt = false;
  bool m_bMovieBuilt = false;
  bool m_bMoviePlaying = false;
  BrelMovieRect* m_pMovie = nullptr;  // the opening movie, owned by the view; null headless
  std::vector<LogoNode> m_nodes;
  Brel2DView* m_pView = nullptr;
  std::vector<Brel2DRect*> m_rects;  // owned by the view, in node order
  int m_nProgress = 0;
  std::function<void(const std::string&)> m_journal;
};
