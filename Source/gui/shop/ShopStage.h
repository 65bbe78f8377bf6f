#pragma once
// The base of the shop and inventory screens: their layout file under the
// localized root, and their layout event handlers, each a member of the
// screen bound under its event key and freed with the screen.
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/GuiServices.h"
#include "gui/Stage.h"

template <class T>
class CShopStage : public CStage {
 public:
  const char* GetLayoutFile() override {
    m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_" + m_pszLayout + ".xml";
    return m_strPath.c_str();
  }

 protected:
  using Handler = bool (T::*)(const BRELGUI::CEventArgs&);
  explicit CShopStage(const char* layout) : m_pszLayout(layout) {}
  ~CShopStage() override {
    for (BRELGUI::CEventFunctor* f : m_functors) delete f;
  }
  void Bind(const char* key, Handler h) {
    auto* f = new CMemberEventFunctor<T>(static_cast<T*>(this), h);
    m_functors.push_back(f);
    RegisterHandler(key, f);
  }

 private:
  const char* m_pszLayout;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
};
