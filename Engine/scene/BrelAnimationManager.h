#pragma once
// Animation libraries (FORMATS.md) by file name, and animations by name:
// GetAnimation (name) looks for the library "<name>.anim" in the resource
// groups and takes the animation of that name from it.
#include <vector>

#include "Engine/scene/BrelAnimation.h"
#include "Engine/scene/BrelResourceManager.h"
#include "Engine/scene/BrelTextLines.h"

class BrelAnimationLibrary : public BrelResource {
 public:
  BrelAnimationLibrary(const BrelString& name, const BrelString& group);
  ~BrelAnimationLibrary() override;
  // Parses a library; null and `error` set on failure.
  static BrelSharedPtr<BrelAnimationLibrary> Parse(const BrelString& name, const BrelString& group,
                                                   const std::string& text, const BrelString& path,
                                                   BrelString& error);
  std::shared_ptr<const BrelAnimation> Find(std::string_view name) const;
  // Reads the body of an "anim" record (head: its tokens) up to "end".
  static bool ParseAnimation(BrelTextLines& lines, const std::vector<std::string_view>& head,
                             std::shared_ptr<const BrelAnimation>& out, BrelString& error);
  const std::vector<std::shared_ptr<const BrelAnimation>>& GetAnimations() const { return animations_; }
  void Add(std::shared_ptr<const BrelAnimation> a) { animations_.push_back(std::move(a)); }

 private:
  friend class BrelAnimationManager;
  std::vector<std::shared_ptr<const BrelAnimation>> animations_;
};

class BrelAnimationManager : public BrelResourceManager<BrelAnimationLibrary> {
 public:
  static BrelAnimationManager& GetSingleton();
  // The animation of that name, or null.
  std::shared_ptr<const BrelAnimation> GetAnimation(const BrelString& name);
  // The same; a name already looked up makes no string.
  std::shared_ptr<const BrelAnimation> GetAnimation(std::string_view name);
  // Parses the library at a path (relative to the working folder, system
  // form allowed); null when missing or malformed.
  BrelSharedPtr<BrelAnimationLibrary> LoadLibraryFile(const BrelString& path, const BrelString& group);

 protected:
  const char* DefaultExtension() const override { return ".anim"; }
  BrelSharedPtr<BrelAnimationLibrary> LoadFile(const BrelString& name, const BrelString& group,
                                               const BrelString& path) override;
  BrelSharedPtr<BrelAnimationLibrary> MakeEmpty(const BrelString& name, const BrelString& group) override;
};
