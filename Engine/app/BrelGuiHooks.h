#pragma once
// Hooks through which the engine drives the widget GUI: the update hook
// runs once per rendered frame with the seconds since the previous frame,
// the renderer hook once per rendered frame after it. Not owned.
class BREL_CGUIUpdate {
 public:
  virtual ~BREL_CGUIUpdate() = default;
  virtual void Update(float elapsedSeconds) = 0;
};

class BREL_CGUIRenderer {
 public:
  virtual ~BREL_CGUIRenderer() = default;
  virtual void Render() = 0;
};

void BREL_SetupGUIUpdate(BREL_CGUIUpdate* hook);
void BREL_SetupGUIRenderer(BREL_CGUIRenderer* hook);
BREL_CGUIUpdate* BREL_GetGUIUpdate();
BREL_CGUIRenderer* BREL_GetGUIRenderer();
