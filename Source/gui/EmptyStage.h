#pragma once
// A screen slot whose screen is not built yet: it loads its (empty) layout
// so the slot takes part in every build, show and input pass, and says in
// the log that it is only a placeholder.
#include <string>

#include "gui/Stage.h"

class CEmptyStage : public CStage {
 public:
  CEmptyStage(int slot, const char* layoutName, const char* className);
  void SetState(int state) override;
  const char* GetName() override { return m_strName.c_str(); }
  const char* GetLayoutFile() override;
  int GetSlot() const { return m_nSlot; }
  const char* GetClassName() const { return m_pszClass; }

 private:
  int m_nSlot;
  std::string m_strLayout;
  std::string m_strName;
  const char* m_pszClass;
};
