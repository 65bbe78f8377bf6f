#pragma once
// What a game mode reaches of its presentation (scene, cameras, effects):
// the presentation lives above the modes and installs its maker at the
// program's start-up, so the modes' rules build and run without it. Without
// a maker a mode runs headless (no scene, no cameras).
#include <cstdint>
#include <memory>

class BrelNode;
class CGameCameraSet;
class CGameModeBase;
class CMapInfo;
class CModePresentation;

class IModePresentation {
 public:
  virtual ~IModePresentation() = default;
  // Builds everything for the mode's freshly created world.
  virtual void Build(CGameModeBase& mode) = 0;
  // Takes the characters out of the node tree and frees the rest.
  virtual void Release() = 0;
  virtual CGameCameraSet* Cameras() const = 0;
  // Makes a camera kind current; false for an empty slot.
  virtual bool SelectCamera(int32_t kind) = 0;
  virtual BrelNode* WorldNode() const = 0;
  // The whole presentation, for the layers above the modes.
  virtual CModePresentation* Shown() = 0;
  // The scene's shadows (-1 switches them, 0 off, else on) and toon
  // shading; a match starts with what the options hold.
  virtual void ToggleShadow(int32_t value) { (void)value; }
  virtual void SetToonRendering(bool on) { (void)on; }
  virtual bool ShadowsOn() const { return false; }
  virtual bool ToonOn() const { return false; }
  // The map the cameras read (goal lines, goals' frames) where the mode
  // loads its own (a mission); null when that map goes. A match's own
  // description stays.
  virtual void SetCameraMap(const CMapInfo* map) { (void)map; }
};

using ModePresentationMaker = std::unique_ptr<IModePresentation> (*)();
// Installed by the presentation (InstallModePresentation); null: headless.
void SetModePresentationMaker(ModePresentationMaker maker);
std::unique_ptr<IModePresentation> MakeModePresentation();
