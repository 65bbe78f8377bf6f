/*
 * Shows one textured rectangle in the GUI's 2D view and moves it with the pointer. No flag says
 * whether it is shown: having a parent node is the shown state.
 */
#include "gui/DragIcon.h"

#include "Engine/app/BrelInput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "gui/GUISystem.h"
#include "gui/ScaledCursor.h"

CDragIcon::CDragIcon(const char* name) : m_pRect(new Brel2DRect(name)) {
  m_pRect->SetColor(1.0f, 1.0f, 1.0f, 0.7f);
}

CDragIcon::~CDragIcon() {
  // Leaves the view first, so no parent keeps a pointer to the deleted rectangle.
  Hide();
  delete m_pRect;
}

void CDragIcon::Show(const BrelString& texture, float alpha) {
  m_pRect->SetTexture(texture);
  m_pRect->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
  m_pRect->SetXY(-32.0f, 32.0f, 32.0f, -32.0f);
  m_pRect->SetColor(1.0f, 1.0f, 1.0f, alpha);
  m_pRect->Identity();
  BREL_Point p{};
  GetScaledCursorPos(&p);
  // View y grows upward, so a cursor at (100, 50) puts the icon's centre at (100, -50).
  m_pRect->WTranslate(static_cast<float>(p.x), -static_cast<float>(p.y), 0.0f);
  if (g_pGUISystem && g_pGUISystem->Get3DView() && !m_pRect->GetParent()) g_pGUISystem->Get3DView()->AddChild(m_pRect);
}

void CDragIcon::Follow(const BREL_UEvent& e) {
  const float f = BRELGUIX::GetCurrentPixelFactor();
  m_pRect->Identity();
  m_pRect->WTranslate(static_cast<float>(e.x) * f, -static_cast<float>(e.y) * f, 0.0f);
}

void CDragIcon::Hide() {
  if (m_pRect->GetParent()) m_pRect->GetParent()->RemoveChild(m_pRect);
}

bool CDragIcon::IsShown() const { return m_pRect->GetParent() != nullptr; }
