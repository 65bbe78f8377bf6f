/*
 * Builds and tears down what a screen shows: a widget tree, up to three 3D part roots and a 2D
 * root. LoadLayout reads the layout, binding handlers by name; then LoadSceneFile stores node
 * descriptions per part, and LoadSceneNodes walks each part's model and looks those descriptions
 * up. Handlers therefore have to be registered before LoadLayout runs. The roots follow one
 * ownership rule: a root without a parent is deleted here, while one with a parent is left to that
 * parent.
 */
#include "gui/Stage.h"

#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelStringConverter.h"
#include "gui/GUISystem.h"
#include "gui/GuiCharacter.h"
#include "gui/StageLayoutLoader.h"

CStage::CStage() = default;

CStage::~CStage() {
  // Widgets and attached nodes belong to the GUI and the scene; only roots
  // that never got a parent are this screen's to free.
  ClearSceneParts();
  if (m_p2DRoot && !m_p2DRoot->GetParent()) delete m_p2DRoot;
  m_p2DRoot = nullptr;
  // The map holds plain pointers: clearing it drops the entries and deletes no functor.
  m_eventMap.clear();
}

void CStage::Init() {
  if (m_p2DRoot && !m_p2DRoot->GetParent()) delete m_p2DRoot;
  m_p2DRoot = new BrelNode("2d view");
}

// Rendering follows visible and updating follows active, so a screen can stay drawn while it
// stands still; the widget tree is told only about visible.
void CStage::Show(bool visible, bool active) {
  for (SStageScenePart& p : m_parts) {
    if (!p.root) continue;
    p.root->EnableRender(visible);
    p.root->EnableUpdate(active);
  }
  if (const char* name = GetName()) {
    BRELGUIX::CWidget w(name);
    w.SetVisible(visible);
  }
  if (m_p2DRoot) {
    m_p2DRoot->EnableRender(visible);
    m_p2DRoot->EnableUpdate(active);
  }
}

void CStage::ClearSceneParts() {
  for (SStageScenePart& p : m_parts) {
    if (p.root && !p.root->GetParent()) delete p.root;
    p.root = nullptr;
  }
}

// Has to run while the scene's nodes still exist, since GetParent is read from each root;
// afterwards GetRootNode gives null until Init makes a new root.
void CStage::ForgetSceneNodes() {
  ClearSceneParts();
  if (m_p2DRoot && !m_p2DRoot->GetParent()) delete m_p2DRoot;
  m_p2DRoot = nullptr;
}

void CStage::LoadLayout(bool force, const char* parentName) {
  const char* file = GetLayoutFile();
  SLayoutOptions opt;
  opt.parentName = parentName ? parentName : "";
  opt.readRenderGroups = true;
  // A deferring screen loaded without force skips its controls here and its scene file below; a
  // call with force set asks for both.
  opt.skipControls = DefersLayout() == 1 && !force;
  opt.riseOnClickTypes = &StageRiseOnClickTypes();
  opt.lookup = [this](const std::string& name) { return FindHandler(name); };
  const SLayoutResult r = LoadStageLayoutFile(file ? file : "", opt);
  // The old parts are let go even when the layout failed to parse, so no part root from an earlier
  // load is still held.
  ClearSceneParts();
  if (!r.parsed) return;
  if (!opt.skipControls) {
    if (const char* scene = GetSceneFile(); scene && !LoadSceneFile(scene))
      BREL_Print(1, "GUI scene \"%s\" is missing or unreadable; the screen builds its own\n", scene);
  }
}

namespace {

std::vector<std::string> SplitParts(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == ' ' || c == '\r') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

bool CStage::LoadSceneFile(const char* path) {
  BREL_CXmlElemList doc;
  if (!path || !doc.ParseFile(path)) return false;
  BREL_CXmlElemList cameras;
  doc.GetChildElemList("Scene", "Camera", cameras);
  for (int c = 0; c < cameras.GetElemNum(); ++c) {
    BREL_CXmlElem cam;
    if (!cameras.GetElem(c, cam)) continue;
    const int index = std::atoi(cam["type"]);
    if (index < 0 || index >= kScenePartCount) {
      BREL_Print(1, "GUI scene \"%s\": Camera type %d is not 0, 1 or 2; skipped\n", path, index);
      continue;
    }
    SStageScenePart& part = m_parts[index];
    // A second Camera of the same type replaces the first: its parentless root is freed and its
    // node descriptions are cleared.
    if (part.root && !part.root->GetParent()) delete part.root;
    part.model = cam["name"];
    part.root = new BrelNode(part.model);
    part.nodes.clear();
    BREL_CXmlElemList nodes;
    cameras.GetChildElemList(c, "Node", nodes);
    for (int n = 0; n < nodes.GetElemNum(); ++n) {
      BREL_CXmlElem e;
      if (!nodes.GetElem(n, e)) continue;
      SStageNodeDesc d;
      d.type = std::atoi(e["type"]);
      d.model = e["model"];
      d.render = BrelStringConverter::ToBool(e["render"]);
      d.update = BrelStringConverter::ToBool(e["update"]);
      d.toon = std::strtof(e["toon"], nullptr);
      d.layer = std::atoi(e["layer"]);
      d.name = e["name"];
      d.face = static_cast<uint32_t>(std::strtoul(e["face"], nullptr, 10));
      const auto tokens = SplitParts(e["parts"]);
      // Any other number of tokens leaves all twelve parts at zero.
      if (tokens.size() == 12) {
        for (size_t i = 0; i < 12; ++i) d.parts[i] = static_cast<uint32_t>(std::strtoul(tokens[i].c_str(), nullptr, 10));
      }
      BREL_CXmlElemList lists;
      nodes.GetChildElemList(n, "AnimationList", lists);
      if (lists.GetElemNum() > 0) {
        BREL_CXmlElemList anims;
        lists.GetChildElemList(0, "Animation", anims);
        for (int a = 0; a < anims.GetElemNum(); ++a) {
          BREL_CXmlElem ae;
          if (!anims.GetElem(a, ae)) continue;
          d.animations.push_back(SAnimEntry{std::atoi(ae["key"]), ae["name"], std::atoi(ae["next"])});
        }
      }
      // std::move is only a cast and nothing is moved until the assignment itself, so d.name is
      // still whole when it serves as the key.
      part.nodes[d.name] = std::move(d);
    }
    // The descriptions have to be complete by now, because LoadSceneNodes looks them up by model
    // node name. A model that fails to load leaves the part with a bare root, and the function
    // still returns true.
    BrelModelPtr model = BrelModelManager::GetSingleton().Load(part.model, BrelString());
    if (model && model->GetRoot()) LoadSceneNodes(model->GetRoot(), part.root, index);
  }
  return true;
}

// Mirrors the model hierarchy under parent, depth first. A node without a description becomes a
// plain node and its children are still visited; one whose type is unknown or whose figure cannot
// be made ends its whole branch.
void CStage::LoadSceneNodes(const BrelHierarchy* modelNode, BrelNode* parent, int partIndex) {
  if (!modelNode || !parent) return;
  const SStageScenePart& part = m_parts[partIndex];
  auto it = part.nodes.find(modelNode->GetName());
  const BrelNode* asNode = modelNode->AsNode();
  BrelNode* made = nullptr;
  if (it == part.nodes.end()) {
    made = new BrelNode(modelNode->GetName());
    parent->AddChild(made);
  } else {
    const SStageNodeDesc& d = it->second;
    switch (d.type) {
      case 1:
        made = new BrelNode(modelNode->GetName());
        parent->AddChild(made);
        if (asNode) made->SetMatrix(asNode->GetMatrix());
        break;
      case 2:
      case 3: {
        CGuiCharacter* figure = nullptr;
        if (d.type == 2) {
          figure = new CGuiCharacter(d.model, &d.animations);
        } else {
          figure = CGuiCharacter::Create(nullptr, d.parts.data(), &d.animations);
          if (figure) figure->SetShaderFrame(static_cast<int>(d.face));
        }
        if (!figure) return;
        figure->Rename(d.name);
        figure->Dependent(true);  // the scene's own pieces go with the scene
        made = figure;
        if (asNode) made->SetMatrix(asNode->GetMatrix());
        made->EnableRender(d.render);
        made->EnableUpdate(d.update);
        if (d.toon > 0.0f) {
          uint32_t bits = 0;
          static_assert(sizeof bits == sizeof d.toon);
          // The render state takes a 32-bit word, so the float is handed over bit for bit: 1.0
          // goes in as 0x3F800000, not as 1.
          std::memcpy(&bits, &d.toon, sizeof bits);
          made->SetRenderState(3, bits);
        } else {
          made->SetRenderState(2, 0);
        }
        parent->AddChild(made);
        break;
      }
      default:
        return;  // other types make no node, nor do their descendants
    }
    if (made && d.layer != 0) made->SetRenderLayer(d.layer);
  }
  for (int i = 0; i < modelNode->GetChildCount(); ++i) LoadSceneNodes(modelNode->GetChild(i), made, partIndex);
}

void SetWidgetChildrenVisible(const BrelString& name, bool visible) {
  if (!g_pGUISystem || !g_pGUISystem->m_bActive) return;
  BRELGUIX::CWidget w(name.c_str());
  for (size_t i = 0; i < w.GetChildCount(); ++i) w.GetChild(i).SetVisible(visible);
}

void SetWidgetVisible(const BrelString& name, bool visible) {
  BRELGUIX::CWidget w(name.c_str());
  w.SetVisible(visible);
}
