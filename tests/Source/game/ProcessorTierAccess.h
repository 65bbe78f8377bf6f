#pragma once
// A processor tier for a test: an application stand-in that answers the
// two processor flags while it lives, the way the program's presentation
// reads them.
#include "standin/EmptyAppResources.h"

class CProcessorTierStandIn : public CEmptyAppResources {
 public:
  CProcessorTierStandIn(bool above1450, bool above1900)
      : m_above1450(above1450), m_above1900(above1900), m_before(AppResources()) {
    SetAppResources(this);
  }
  ~CProcessorTierStandIn() override { SetAppResources(m_before); }
  CProcessorTierStandIn(const CProcessorTierStandIn&) = delete;
  CProcessorTierStandIn& operator=(const CProcessorTierStandIn&) = delete;
  bool CpuAbove1900() const override { return m_above1900; }
  bool CpuAbove1450() const override { return m_above1450; }

 private:
  bool m_above1450, m_above1900;
  IAppResources* m_before;
};
