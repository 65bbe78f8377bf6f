#pragma once
// Base of every managed resource (models, animations, effects, shaders,
// textures, collision resources): a name, the resource group it came from,
// and whether it was loaded from a file or is a named empty object (what a
// manager hands out for a name it cannot find, so callers never get null).
//
// Every resource kind counts what it loads and unloads: a load is a resource
// made from a file, an unload the destruction of such a resource. Tests
// check that the two balance once every holder has let go.
#include <cstdint>

#include "Engine/scene/BrelString.h"

enum class BrelResourceKind : int { Model, Animation, Effect, Shader, Texture, Physics, Count };

class BrelResourceStats {
 public:
  static int64_t Loads(BrelResourceKind k);
  static int64_t Unloads(BrelResourceKind k);
  static int64_t Live(BrelResourceKind k) { return Loads(k) - Unloads(k); }
  static int64_t EmptyCreated(BrelResourceKind k);
  static void CountLoad(BrelResourceKind k);
  static void CountUnload(BrelResourceKind k);
  static void CountEmpty(BrelResourceKind k);
};

class BrelResource {
 public:
  BrelResource(BrelResourceKind kind, const BrelString& name, const BrelString& group)
      : kind_(kind), name_(name), group_(group) {}
  virtual ~BrelResource();
  BrelResource(const BrelResource&) = delete;
  BrelResource& operator=(const BrelResource&) = delete;

  const BrelString& GetName() const { return name_; }
  const BrelString& GetGroup() const { return group_; }
  const BrelString& GetFilePath() const { return path_; }
  BrelResourceKind GetKind() const { return kind_; }
  bool IsLoaded() const { return loaded_; }
  bool IsEmptyObject() const { return !loaded_; }

 protected:
  // Marks the resource as loaded from `path` (counted once).
  void MarkLoaded(const BrelString& path);

 private:
  BrelResourceKind kind_;
  BrelString name_;
  BrelString group_;
  BrelString path_;
  bool loaded_ = false;
};
