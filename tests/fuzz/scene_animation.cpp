// The engine's animation library reader: the bytes are a library file; each
// animation that parses has its origin and bone tracks sampled across its
// length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/scene/BrelAnimationManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  BrelString error;
  auto lib = BrelAnimationLibrary::Parse("fuzz", "General", std::string(reinterpret_cast<const char*>(data), size),
                                         fuzz::ScratchDir() + "/fuzz.tsa", error);
  if (!lib) return 0;
  for (const auto& a : lib->GetAnimations()) {
    lib->Find(a->GetName().c_str());
    const float len = a->GetLength();
    for (float t : {-1.0f, 0.0f, len * 0.25f, len * 0.5f, len, len + 1.0f}) {
      (void)a->OriginAt(t);
      for (int k = 0; k < static_cast<int>(a->GetTracks().size()) && k < 8; ++k) (void)a->PoseAt(k, t);
    }
  }
  return 0;
}
