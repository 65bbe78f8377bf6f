/*
 * Turns model text into a BrelModel and builds from it the node tree that model nodes copy. Parse
 * walks the records line by line and fills the bone, skin bone, mesh and animation lists, handing
 * vert and tri lines to ParseVertexRecord. Order in the text matters: a bone's parent, a mesh's
 * bone and a triangle's vertices must be given before they are named. A bad record ends the parse
 * with an error and no model. BuildRoot comes last, since it reads the finished lists, the bounds
 * and the file path.
 */
#include "Engine/scene/BrelModel.h"

#include <filesystem>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelTextLines.h"

BrelModel::BrelModel(const BrelString& name, const BrelString& group)
    : BrelResource(BrelResourceKind::Model, name, group) {}

BrelModel::~BrelModel() = default;

int BrelModel::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The first match wins, so when two animations share a name the one added earlier hides the later
// one.
std::shared_ptr<const BrelAnimation> BrelModel::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a->GetName() == name) return a;
  return nullptr;
}

// Multiplies from the bone outwards, child on the left: for bone 2 under 1 under 0 the result is
// local2 * local1 * local0. Index -1 skips the loop and leaves the default matrix. The walk ends
// because a parsed parent is an earlier bone; bones added by hand must keep to that too.
BrelMat4 BrelModel::GetBindMatrix(int bone) const {
  BrelMat4 m;
  for (int b = bone; b >= 0 && b < static_cast<int>(bones_.size()); b = bones_[static_cast<size_t>(b)].parent)
    m = m * bones_[static_cast<size_t>(b)].local;
  return m;
}

void BrelModel::AddBone(const BrelString& name, int parent, const BrelMat4& local) {
  // The rotation is taken out of the matrix once here, so PoseBones can blend it as a quaternion
  // on each pose.
  bones_.push_back({name, parent, local, BrelQuat::FromMat3(local.GetRotation())});
}

// `nodes` runs parallel to bones_, so nodes[i] is the node of bone i, and a parent index not yet
// in it falls back to the root. Calling this again replaces the old tree, so pointers got from
// GetRoot before are then stale.
void BrelModel::BuildRoot() {
  root_ = std::make_unique<BrelNode>(GetName());
  std::vector<BrelNode*> nodes;
  for (const Bone& b : bones_) {
    auto* n = new BrelNode(b.name);
    n->SetMatrix(b.local);
    BrelNode* parent = b.parent >= 0 && b.parent < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(b.parent)]
                                                                                  : root_.get();
    parent->AddChild(n);
    nodes.push_back(n);
  }
  for (const MeshEntry& m : meshes_) {
    auto mesh = std::make_shared<BrelMesh>(m.meshName, m.materials);
    // Each mesh gets the box of the whole model, not one of its own.
    mesh->SetAABB(bounds_);
    // Vertices are in model space but the entity hangs below a bone, so the inverse bind matrix
    // brings them into that bone's space.
    mesh->SetGeometry(m.geometry, GetBindMatrix(m.bone).AffineInverse(), GetFilePath());
    auto* e = new BrelEntity(m.meshName, mesh);
    BrelNode* parent = m.bone >= 0 && m.bone < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(m.bone)]
                                                                              : root_.get();
    parent->AddChild(e);
  }
}

namespace {
// Returns false so that a caller can set the error and leave in one statement.
bool Fail(BrelTextLines& lines, BrelString& error, const char* why) {
  error = lines.Error(why);
  return false;
}
}  // namespace

// `vert` and `tri` records belong to the last mesh line (FORMATS.md).
bool BrelModel::ParseVertexRecord(BrelModel& model, const std::vector<std::string_view>& t, BrelTextLines& lines,
                                  BrelString& error) {
  if (model.meshes_.empty()) return Fail(lines, error, "vertex data before any mesh line");
  MeshEntry& mesh = model.meshes_.back();
  // Made on the first vertex record only, so a mesh line with none after it keeps a null geometry.
  if (!mesh.geometry) mesh.geometry = std::make_shared<BrelMeshGeometry>();
  BrelMeshGeometry& g = *mesh.geometry;
  if (t[0] == "tri") {
    // v[0] is the sub-mesh and v[1] to v[3] are the vertices, counted from 0 within this mesh. All
    // four are checked before anything is stored, so indices and subMesh stay in step at three to
    // one.
    long long v[4];
    if (t.size() != 5) return Fail(lines, error, "expected: tri <sub-mesh> <a> <b> <c>");
    for (int i = 0; i < 4; ++i)
      if (!BrelTextLines::Int(t[static_cast<size_t>(i) + 1], v[i]) || v[i] < 0) return Fail(lines, error, "bad index in tri");
    if (v[0] >= static_cast<long long>(mesh.materials.size()))
      return Fail(lines, error, "tri names a sub-mesh the mesh line does not have");
    for (int i = 1; i < 4; ++i)
      if (v[i] >= static_cast<long long>(g.vertices.size())) return Fail(lines, error, "tri names a vertex not given yet");
    for (int i = 1; i < 4; ++i) g.indices.push_back(static_cast<uint32_t>(v[i]));
    g.subMesh.push_back(static_cast<uint16_t>(v[0]));
    return true;
  }
  // vert <x> <y> <z> <nx> <ny> <nz> <u> <v> [<bone> <weight>] x 0..4
  if (t.size() < 9 || (t.size() - 9) % 2 != 0 || t.size() > 9 + 2 * BrelMeshGeometry::kMaxWeights)
    return Fail(lines, error, "expected: vert <x> <y> <z> <nx> <ny> <nz> <u> <v> [<bone> <weight>] (up to 4)");
  BrelVertex vx;
  float f[8];
  for (int i = 0; i < 8; ++i)
    if (!BrelTextLines::Float(t[static_cast<size_t>(i) + 1], f[i])) return Fail(lines, error, "bad number in vert");
  for (int i = 0; i < 3; ++i) {
    vx.position[i] = f[i];
    vx.normal[i] = f[3 + i];
  }
  vx.uv[0] = f[6];
  vx.uv[1] = f[7];
  // The record word and eight numbers make nine tokens; 13 tokens therefore mean two pairs, with
  // names at t[9] and t[11] and weights at t[10] and t[12].
  const size_t pairs = (t.size() - 9) / 2;
  // Without weights the vertex follows the mesh's bone (or the model root).
  const int own = mesh.bone + 1;
  // These values stand only when no pairs follow; otherwise the loop below overwrites them from
  // slot entry 0 on.
  vx.bones = {static_cast<uint8_t>(own), 0, 0, 0};
  vx.weights = {1, 0, 0, 0};
  float sum = 0;
  for (size_t p = 0; p < pairs; ++p) {
    // FindBone's -1 becomes 0, which can mean "not found" here because the root has no name to be
    // weighted by. With three bones, the bones take slots 1 to 3 and the first skin bone takes 3 +
    // 1 + 0 = 4, the same number Parse later stores as skinBase.
    int slot = model.FindBone(t[9 + 2 * p]) + 1;
    if (slot == 0) {
      // A skeleton bone: slots after the model's own bones.
      for (size_t i = 0; i < model.skinBones_.size() && slot == 0; ++i)
        if (model.skinBones_[i].name == t[9 + 2 * p]) slot = static_cast<int>(model.bones_.size() + 1 + i);
    }
    if (slot == 0) return Fail(lines, error, "vert weights an unknown bone");
    // Slots are stored in eight bits, so 255 is the highest that fits.
    if (slot > 255) return Fail(lines, error, "vert weights a bone past the 254th");
    float w = 0;
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!BrelTextLines::Float(t[10 + 2 * p], w) || !(w >= 0.0f && w <= 1.0f))
      return Fail(lines, error, "vert weight must be from 0 to 1");
    vx.bones[p] = static_cast<uint8_t>(slot);
    vx.weights[p] = w;
    sum += w;
  }
  if (pairs > 0) {
    if (!(sum > 0.0f)) return Fail(lines, error, "vert weights sum to 0");
    // Scales the weights to sum to 1: 0.5 and 0.3 become 0.625 and 0.375.
    for (size_t p = 0; p < 4; ++p) vx.weights[p] = p < pairs ? vx.weights[p] / sum : 0.0f;
    for (size_t p = pairs; p < 4; ++p) vx.bones[p] = 0;
  }
  g.vertices.push_back(vx);
  return true;
}

BrelSharedPtr<BrelModel> BrelModel::Parse(const BrelString& name, const BrelString& group, const std::string& text,
                                          const BrelString& path, BrelString& error) {
  BrelTextLines lines(text, path);
  std::vector<std::string_view> t;
  if (!lines.Next(t) || t.size() != 2 || t[0] != "ybmodel" || t[1] != "1") {
    error = lines.Error("not a model (expected \"ybmodel 1\")");
    return nullptr;
  }
  auto model = std::make_shared<BrelModel>(name, group);
  // Files named by anims lines are looked up beside the model file.
  const std::filesystem::path folder = std::filesystem::path(static_cast<const std::string&>(path)).parent_path();
  while (lines.Next(t)) {
    if (t[0] == "bone") {
      float v[6] = {0, 0, 0, 0, 0, 0};
      if (t.size() != 6 && t.size() != 9) {
        error = lines.Error("expected: bone <name> <parent> <tx> <ty> <tz> [<pitch> <yaw> <roll>]");
        return nullptr;
      }
      // Tokens from the third on fill v in order; when the three angles are left out they stay 0.
      for (size_t i = 3; i < t.size(); ++i)
        if (!BrelTextLines::Float(t[i], v[i - 3])) {
          error = lines.Error("bad number in bone");
          return nullptr;
        }
      if (model->FindBone(t[1]) >= 0) {
        error = lines.Error("bone defined twice");
        return nullptr;
      }
      // Skin bones' slots follow the bones.
      if (!model->skinBones_.empty()) {
        error = lines.Error("bone after a skinbone line");
        return nullptr;
      }
      int parent = -1;
      if (t[2] != "-") {
        // Only bones already read can be found, so a parent's index is lower than its child's and
        // no cycle can arise. BuildRoot, GetBindMatrix and BrelModelNode::ResolveBones all depend
        // on this.
        parent = model->FindBone(t[2]);
        if (parent < 0) {
          error = lines.Error("bone parent is not an earlier bone");
          return nullptr;
        }
      }
      BrelMat4 m = BrelMat4::FromMat3(BrelMat3::FromAngles(BrelAngles(v[3], v[4], v[5])), BrelVec3(v[0], v[1], v[2]));
      model->AddBone(BrelString(t[1]), parent, m);
    } else if (t[0] == "skinbone") {
      // skinbone <name> <tx> <ty> <tz> [<pitch> <yaw> <roll>]: its bind place in this model's space.
      float v[6] = {0, 0, 0, 0, 0, 0};
      if (t.size() != 5 && t.size() != 8) {
        error = lines.Error("expected: skinbone <name> <tx> <ty> <tz> [<pitch> <yaw> <roll>]");
        return nullptr;
      }
      for (size_t i = 2; i < t.size(); ++i)
        if (!BrelTextLines::Float(t[i], v[i - 2])) {
          error = lines.Error("bad number in skinbone");
          return nullptr;
        }
      // A name shared with a bone would never reach the skin bone, since vert lines search the
      // bones first.
      bool twice = model->FindBone(t[1]) >= 0;
      for (const BrelSkinBone& b : model->skinBones_) twice = twice || b.name == t[1];
      if (twice) {
        error = lines.Error("skinbone named like a bone already given");
        return nullptr;
      }
      const BrelMat4 bind =
          BrelMat4::FromMat3(BrelMat3::FromAngles(BrelAngles(v[3], v[4], v[5])), BrelVec3(v[0], v[1], v[2]));
      model->skinBones_.push_back({std::string(t[1]), bind.AffineInverse()});
    } else if (t[0] == "mesh") {
      if (t.size() < 4) {
        error = lines.Error("expected: mesh <bone> <meshName> <material> ...");
        return nullptr;
      }
      MeshEntry m;
      if (t[1] != "-") {
        m.bone = model->FindBone(t[1]);
        if (m.bone < 0) {
          error = lines.Error("mesh on an unknown bone");
          return nullptr;
        }
      }
      m.meshName = BrelString(t[2]);
      // A material's position in this list is the sub-mesh number that tri lines use.
      for (size_t i = 3; i < t.size(); ++i) m.materials.emplace_back(t[i]);
      // Vertex records that follow go to the stored entry, the last one in meshes_, not to the
      // local m.
      model->AddMesh(m);
    } else if (t[0] == "vert" || t[0] == "tri") {
      if (!ParseVertexRecord(*model, t, lines, error)) return nullptr;
    } else if (t[0] == "box") {
      float v[6];
      if (t.size() != 7) {
        error = lines.Error("expected: box <minX> <minY> <minZ> <maxX> <maxY> <maxZ>");
        return nullptr;
      }
      for (int i = 0; i < 6; ++i)
        if (!BrelTextLines::Float(t[static_cast<size_t>(i) + 1], v[i])) {
          error = lines.Error("bad number in box");
          return nullptr;
        }
      model->SetBounds(BrelAABB(BrelVec3(v[0], v[1], v[2]), BrelVec3(v[3], v[4], v[5])));
    } else if (t[0] == "anims") {
      if (t.size() != 2) {
        error = lines.Error("expected: anims <file>");
        return nullptr;
      }
      const std::string file = (folder / std::string(t[1])).string();
      auto lib = BrelAnimationManager::GetSingleton().LoadLibraryFile(file, group);
      if (!lib) {
        error = lines.Error("animation library missing or malformed");
        return nullptr;
      }
      // The animations are shared with the library; only the pointers are added here.
      for (const auto& a : lib->GetAnimations()) model->AddAnimation(a);
    } else if (t[0] == "anim") {
      std::shared_ptr<const BrelAnimation> a;
      if (!BrelAnimationLibrary::ParseAnimation(lines, t, a, error)) return nullptr;
      model->AddAnimation(std::move(a));
    } else {
      error = lines.Error("unknown record");
      return nullptr;
    }
  }
  // Worked out after the last line, when the number of bones is final. Slot 0 is the root, hence
  // the extra 1.
  const int skinBase = static_cast<int>(model->bones_.size()) + 1;
  for (MeshEntry& m : model->meshes_)
    if (m.geometry) {
      // Each geometry carries its own list of the skin bones, so it can be used without the model.
      m.geometry->skinBones = model->skinBones_;
      m.geometry->skinBase = skinBase;
    }
  // Loaded first: the root's meshes keep the file they come from.
  model->MarkLoaded(path);
  model->BuildRoot();
  return model;
}
