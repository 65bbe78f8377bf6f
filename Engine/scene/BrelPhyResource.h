#pragma once
// A collision resource: a collision map read from a ".col" file
// (FORMATS.md). The manager reads the file when the name is first asked
// for; Load (flag) then only reports whether the map came from a file.
// GetPhyMap hands out the map (an empty map when the file was missing or
// refused).
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelResourceManager.h"

class BrelPhyResource : public BrelResource {
 public:
  BrelPhyResource(const BrelString& name, const BrelString& group);
  ~BrelPhyResource() override;
  // Reads the source file unless loaded; true when the map is loaded.
  virtual bool Load(int flag = -1);
  const BrelSharedPtr<BrelPhyMap>& GetPhyMap() const { return map_; }
  void SetSourcePath(const BrelString& p) { source_ = p; }

 private:
  BrelString source_;
  BrelSharedPtr<BrelPhyMap> map_;
};

using BrelPhyResourcePtr = BrelSharedPtr<BrelPhyResource>;

class BrelPhyResourceManager : public BrelResourceManager<BrelPhyResource> {
 public:
  static BrelPhyResourceManager& GetSingleton();

 protected:
  const char* DefaultExtension() const override { return ".col"; }
  BrelSharedPtr<BrelPhyResource> LoadFile(const BrelString& name, const BrelString& group,
                                          const BrelString& path) override;
  BrelSharedPtr<BrelPhyResource> MakeEmpty(const BrelString& name, const BrelString& group) override;
};
