#pragma once
// Effects by name. Headless an effect has no data: every name gives a named
// effect object (counted as an empty object) with an empty root hierarchy.
#include <memory>

#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelResourceManager.h"

class BrelEffect : public BrelResource {
 public:
  BrelEffect(const BrelString& name, const BrelString& group);
  ~BrelEffect() override;
  BrelNode* GetRoot() const { return root_.get(); }

 private:
  std::unique_ptr<BrelNode> root_;
};

using BrelEffectPtr = BrelSharedPtr<BrelEffect>;

class BrelEffectManager : public BrelResourceManager<BrelEffect> {
 public:
  static BrelEffectManager& GetSingleton();

 protected:
  const char* DefaultExtension() const override { return nullptr; }  // no data files
  BrelSharedPtr<BrelEffect> LoadFile(const BrelString& name, const BrelString& group, const BrelString& path) override;
  BrelSharedPtr<BrelEffect> MakeEmpty(const BrelString& name, const BrelString& group) override;
};
