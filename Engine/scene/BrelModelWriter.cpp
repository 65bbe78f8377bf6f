/*
 * Turns a scene subtree into text in two passes over the same tree. Bones runs first and records,
 * for each node it keeps, a pose relative to the root and a unique token. Meshes then reads both
 * maps to skin vertices into root space and to name the bones they hang on, so the passes cannot
 * change places. The root itself is the origin, under the name "-", and its own matrix stays out
 * of the result.
 */
#include "Engine/scene/BrelModelWriter.h"

#include <charconv>
#include <map>
#include <set>
#include <vector>

#include "Engine/scene/Brel2DEntity.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelNode.h"

namespace {

void Num(std::string& out, float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact, never the locale's comma
  out += ' ';
  out.append(buf, r.ptr);
}

class Writer {
 public:
  explicit Writer(const BrelHierarchy& root) : m_root(root) {}

  std::string Run() {
    m_text = "ybmodel 1\n";
    m_rel[&m_root] = BrelMat4();
    m_names[&m_root] = "-";
    Bones(m_root);
    Meshes(m_root);
    return m_text;
  }

 private:
  // A skipped node takes its whole subtree with it, since neither pass descends past it. The
  // AsNode test also lets Bones read the matrix without a null check.
  static bool Skipped(const BrelHierarchy& h) {
    return dynamic_cast<const BrelEntity*>(&h) || dynamic_cast<const Brel2DEntity*>(&h) || !h.AsNode();
  }

  // A unique name as a token: one with blanks in double quotes.
  std::string Unique(const std::string& raw) {
    std::string base = raw.empty() ? std::string("node") : raw;
    for (char& c : base) {
      if (c == '\t') c = ' ';
      if (c == '\n' || c == '\r' || c == '#' || c == '"') c = '_';
    }
    if (base == "-") base = "_";
    std::string name = base;
    // Bones and meshes share one pool: a second "arm" becomes "arm_2", a third "arm_3". The pool
    // holds names without their quotes, so this comparison does too.
    for (int n = 2; m_used.count(name); ++n) name = base + "_" + std::to_string(n);
    m_used.insert(name);
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
  }

  void Bones(const BrelHierarchy& parent) {
    for (int i = 0; i < parent.GetChildCount(); ++i) {
      const BrelHierarchy* c = parent.GetChild(i);
      if (!c || Skipped(*c)) continue;
      const BrelMat4& local = c->AsNode()->GetMatrix();
      // With row vectors the local matrix comes first. The parent's pose is already in the map
      // because parents are visited before their children.
      m_rel[c] = local * m_rel[&parent];
      const std::string& name = m_names[c] = Unique(c->GetName());
      m_text += "bone " + name + " " + m_names[&parent];
      const BrelVec3 t = local.GetTranslation();
      const BrelAngles a = local.GetRotation().ToAngles();
      for (float v : {t.x, t.y, t.z, a.pitch, a.yaw, a.roll}) Num(m_text, v);
      m_text += '\n';
      Bones(*c);
    }
  }

  // The node of a model copy that stands for the model's bone `bone`.
  const BrelHierarchy* BoneNode(const BrelHierarchy& modelNode, const BrelModel& model, int bone) const {
    if (bone < 0 || bone >= static_cast<int>(model.GetBones().size())) return &modelNode;
    const BrelHierarchy* n = modelNode.GetSubNode(model.GetBones()[static_cast<size_t>(bone)].name);
    // A node that Bones left out has neither pose nor name, so its weights go to the model node
    // instead.
    return n && m_rel.count(n) ? n : &modelNode;
  }

  void Meshes(const BrelHierarchy& h) {
    if (const auto* mn = dynamic_cast<const BrelModelNode*>(&h); mn && mn->GetModel()) Model(*mn, *mn->GetModel());
    for (int i = 0; i < h.GetChildCount(); ++i) {
      const BrelHierarchy* c = h.GetChild(i);
      if (c && !Skipped(*c)) Meshes(*c);
    }
  }

  void Model(const BrelHierarchy& node, const BrelModel& model) {
    // Weight slot 0 is the model root, slot n + 1 the model's bone n: each
    // moves a vertex from its bind place to where that node is now.
    const size_t slots = model.GetBones().size() + 1;
    std::vector<const BrelHierarchy*> slotNode(slots);
    std::vector<BrelMat4> skin(slots);
    for (size_t s = 0; s < slots; ++s) {
      const int bone = static_cast<int>(s) - 1;
      slotNode[s] = BoneNode(node, model, bone);
      // The inverse bind matrix takes a vertex into the bone's space, the current pose brings it
      // back out. A bone bound at x = 1 and now at x = 3 moves a vertex from 1.5 to 0.5 and then
      // to 3.5. The model root has no bind matrix and uses identity.
      skin[s] = (bone < 0 ? BrelMat4() : model.GetBindMatrix(bone).AffineInverse()) * m_rel[slotNode[s]];
    }
    for (const BrelModel::MeshEntry& mesh : model.GetMeshes()) {
      m_text += "mesh " + m_names[BoneNode(node, model, mesh.bone)] + " " + Unique(mesh.meshName);
      for (const BrelString& m : mesh.materials) m_text += " " + (m.empty() ? std::string("none") : std::string(m));
      if (mesh.materials.empty()) m_text += " none";
      m_text += '\n';
      if (!mesh.geometry) continue;
      for (const BrelVertex& v : mesh.geometry->vertices) {
        BrelVec3 p(0, 0, 0), n(0, 0, 0);
        std::string pairs;
        for (size_t k = 0; k < 4; ++k) {
          const float w = v.weights[k];
          const size_t s = v.bones[k];
          if (w <= 0.0f || s >= slots) continue;
          p = p + skin[s].TransformPoint(BrelVec3(v.position[0], v.position[1], v.position[2])) * w;
          n = n + skin[s].TransformVector(BrelVec3(v.normal[0], v.normal[1], v.normal[2])) * w;
          const std::string& bone = m_names[slotNode[s]];
          // This comes after the blend on purpose: the root's share still moves the vertex, only
          // its name and weight are not written.
          if (bone == "-") continue;  // the dump's own root: the unweighted default
          pairs += " " + bone;
          Num(pairs, w);
        }
        // Blending normals of differently turned bones shortens the sum, so it is made unit length
        // again; a zero sum stays zero.
        const float len = n.Length();
        if (len > 0.0f) n = n * (1.0f / len);
        m_text += "vert";
        for (float x : {p.x, p.y, p.z, n.x, n.y, n.z, v.uv[0], v.uv[1]}) Num(m_text, x);
        m_text += pairs + '\n';
      }
      const auto& g = *mesh.geometry;
      // Indices left over after the last full triple are dropped: 7 indices give 2 triangles. A
      // triangle without a subMesh entry is written as 0.
      for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
        m_text += "tri " + std::to_string(t / 3 < g.subMesh.size() ? g.subMesh[t / 3] : 0) + " " +
                  std::to_string(g.indices[t]) + " " + std::to_string(g.indices[t + 1]) + " " +
                  std::to_string(g.indices[t + 2]) + "\n";
    }
  }

  const BrelHierarchy& m_root;
  std::string m_text;
  std::map<const BrelHierarchy*, BrelMat4> m_rel;  // pose relative to the root
  std::map<const BrelHierarchy*, std::string> m_names;
  std::set<std::string> m_used{"-"};
};

}  // namespace

// On failure `text` is left as it was; on success it is replaced, not appended to.
bool WriteNodeModel(const BrelHierarchy* root, std::string& text, std::string& error) {
  if (!root) {
    error = "no node to write";
    return false;
  }
  text = Writer(*root).Run();
  return true;
}
