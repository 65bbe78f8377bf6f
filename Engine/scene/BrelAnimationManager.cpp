/*
 * Reads text animation libraries into shared, read-only animations and finds them by name. Parse
 * checks the header and hands each "anim" record to ParseAnimation, which takes lines from the
 * same reader up to "end", so the two must stay in step. An error in one record rejects the whole
 * library. The manager's lookups use one name for both the library and the animation inside it,
 * while LoadFile and MakeEmpty supply libraries to the base resource manager.
 */
#include "Engine/scene/BrelAnimationManager.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"

BrelAnimationLibrary::BrelAnimationLibrary(const BrelString& name, const BrelString& group)
    : BrelResource(BrelResourceKind::Animation, name, group) {}

BrelAnimationLibrary::~BrelAnimationLibrary() = default;

// Linear search; if a library holds two animations of one name, the earlier one is found.
std::shared_ptr<const BrelAnimation> BrelAnimationLibrary::Find(std::string_view name) const {
  for (const auto& a : animations_)
    if (a->GetName() == name) return a;
  return nullptr;
}

// `out` is set only at "end", so a failed parse leaves it as it was. The body lines go into a
// separate token list, which keeps `head` intact.
bool BrelAnimationLibrary::ParseAnimation(BrelTextLines& lines, const std::vector<std::string_view>& head,
                                          std::shared_ptr<const BrelAnimation>& out, BrelString& error) {
  float length = 0.0f;
  long long loop = 0;
  // The size test comes first because the later ones index head[2] and head[3].
  if (head.size() != 4 || !BrelTextLines::Float(head[2], length) || length < 0.0f ||
      !BrelTextLines::Int(head[3], loop) || (loop != 0 && loop != 1)) {
    error = lines.Error("expected: anim <name> <length >= 0> <loop 0|1>");
    return false;
  }
  auto anim = std::make_shared<BrelAnimation>(BrelString(head[1]), length, loop == 1);
  std::vector<std::string_view> t;
  int track = -1;  // the bone track that "pose" lines add to
  while (lines.Next(t)) {
    // An "end" with extra tokens falls through to the last check and fails there.
    if (t[0] == "end" && t.size() == 1) {
      out = anim;
      return true;
    }
    if (t[0] == "track") {
      if (t.size() != 2) {
        error = lines.Error("expected: track <bone>");
        return false;
      }
      // Later pose lines go to this track until the next track line. A negative index means the
      // bone was already named in this animation.
      track = anim->AddTrack(BrelString(t[1]));
      if (track < 0) {
        error = lines.Error("bone has two tracks");
        return false;
      }
      continue;
    }
    if (t[0] == "pose") {
      // Zeros stand in for angles left out: a pose of 5 tokens fills v[0] to v[3] only. With 8
      // tokens the last index is v[6]; 6 or 7 tokens are refused.
      float v[7] = {0, 0, 0, 0, 0, 0, 0};
      bool ok = t.size() == 5 || t.size() == 8;
      for (size_t i = 1; ok && i < t.size(); ++i) ok = BrelTextLines::Float(t[i], v[i - 1]);
      if (!ok) {
        error = lines.Error("expected: pose <time> <tx> <ty> <tz> [<pitch> <yaw> <roll>]");
        return false;
      }
      if (track < 0) {
        error = lines.Error("pose before any track line");
        return false;
      }
      const BrelAnimation::Pose pose{BrelVec3(v[1], v[2], v[3]),
                                     BrelQuat::FromMat3(BrelMat3::FromAngles(BrelAngles(v[4], v[5], v[6])))};
      if (!anim->AddPose(track, v[0], pose)) {
        error = lines.Error("pose times must not decrease");
        return false;
      }
      continue;
    }
    float v[4];
    // Unknown words end up here too. A key belongs to the origin track wherever it stands, even
    // after a track line.
    if (t[0] != "key" || t.size() != 5 || !BrelTextLines::Float(t[1], v[0]) || !BrelTextLines::Float(t[2], v[1]) ||
        !BrelTextLines::Float(t[3], v[2]) || !BrelTextLines::Float(t[4], v[3])) {
      error = lines.Error("expected: key, track, pose or end");
      return false;
    }
    if (!anim->AddKey(v[0], BrelVec3(v[1], v[2], v[3]))) {
      error = lines.Error("key times must not decrease");
      return false;
    }
  }
  error = lines.Error("animation without end");
  return false;
}

BrelSharedPtr<BrelAnimationLibrary> BrelAnimationLibrary::Parse(const BrelString& name, const BrelString& group,
                                                                const std::string& text, const BrelString& path,
                                                                BrelString& error) {
  BrelTextLines lines(text, path);
  std::vector<std::string_view> t;
  if (!lines.Next(t) || t.size() != 2 || t[0] != "ybanim" || t[1] != "1") {
    error = lines.Error("not an animation library (expected \"ybanim 1\")");
    return nullptr;
  }
  auto lib = std::make_shared<BrelAnimationLibrary>(name, group);
  while (lines.Next(t)) {
    // ParseAnimation has consumed the record's "end", so the next line must open a new record. A
    // header with no records gives a valid, empty library.
    if (t[0] != "anim") {
      error = lines.Error("expected: anim");
      return nullptr;
    }
    std::shared_ptr<const BrelAnimation> a;
    if (!ParseAnimation(lines, t, a, error)) return nullptr;
    lib->animations_.push_back(std::move(a));
  }
  // Reached only when every record parsed, so a partly read library is not marked as loaded.
  lib->MarkLoaded(path);
  return lib;
}

BrelAnimationManager& BrelAnimationManager::GetSingleton() {
  static BrelAnimationManager m;
  return m;
}

// For "walk" this takes the library "walk" and then the animation "walk" in it; a library holding
// only other names gives null. The returned pointer keeps the animation alive by itself.
std::shared_ptr<const BrelAnimation> BrelAnimationManager::GetAnimation(const BrelString& name) {
  auto lib = GetByName(name);
  return lib ? lib->Find(name) : nullptr;
}

std::shared_ptr<const BrelAnimation> BrelAnimationManager::GetAnimation(std::string_view name) {
  // A library that is already standing settles the answer, even when that is null, before any file
  // check.
  if (auto lib = FindStanding(name)) return lib->Find(name);
  // A name with no library anywhere gives nothing, found so without a
  // string or a table entry: a step asking for an animation no file has
  // allocates nothing.
  if (!BrelResourceGroupManager::GetSingleton().MayHaveFile(name, DefaultExtension())) return nullptr;
  return GetAnimation(BrelString(name));
}

// The path doubles as the library's name. An unreadable file is reported here, whereas LoadFile
// returns null for it without a message.
BrelSharedPtr<BrelAnimationLibrary> BrelAnimationManager::LoadLibraryFile(const BrelString& path,
                                                                          const BrelString& group) {
  std::string text;
  if (!BrelReadDataFile(path.c_str(), text)) {
    BREL_Print("BrelAnimationManager: cannot read \"%s\"\n", path.c_str());
    return nullptr;
  }
  BrelString error;
  auto lib = BrelAnimationLibrary::Parse(path, group, text, path, error);
  if (!lib) BREL_Print("BrelAnimationManager: %s\n", error.c_str());
  return lib;
}

BrelSharedPtr<BrelAnimationLibrary> BrelAnimationManager::LoadFile(const BrelString& name, const BrelString& group,
                                                                   const BrelString& path) {
  std::string text;
  if (!BrelReadDataFile(path.c_str(), text)) return nullptr;
  BrelString error;
  auto lib = BrelAnimationLibrary::Parse(name, group, text, path, error);
  // Only a malformed file is printed, with the parser's error text.
  if (!lib) BREL_Print("BrelAnimationManager: %s\n", error.c_str());
  return lib;
}

// Counted in the statistics, and returned without MarkLoaded, unlike a parsed library.
BrelSharedPtr<BrelAnimationLibrary> BrelAnimationManager::MakeEmpty(const BrelString& name, const BrelString& group) {
  BrelResourceStats::CountEmpty(BrelResourceKind::Animation);
  return std::make_shared<BrelAnimationLibrary>(name, group);
}
