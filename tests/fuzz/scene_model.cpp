// The engine's model reader: the bytes are a model file; a model that
// parses has its bones, meshes and animations looked at and its origin
// and bone tracks sampled.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/scene/BrelModel.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string path = fuzz::ScratchDir() + "/fuzz.tsm";
  BrelString error;
  auto model = BrelModel::Parse("fuzz", "General", std::string(reinterpret_cast<const char*>(data), size), path, error);
  if (!model) return 0;
  for (const BrelModel::Bone& b : model->GetBones()) model->FindBone(b.name.c_str());
  for (const BrelModel::MeshEntry& m : model->GetMeshes()) (void)m.materials.size();
  (void)model->GetBounds();
  if (auto a = model->FindAnimation("Idle")) {
    for (float t : {-1.0f, 0.0f, 0.5f, a->GetLength(), a->GetLength() * 2.0f}) {
      (void)a->OriginAt(t);
      for (int k = 0; k < static_cast<int>(a->GetTracks().size()) && k < 8; ++k) (void)a->PoseAt(k, t);
    }
  }
  return 0;
}
