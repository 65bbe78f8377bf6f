// The scene file reader of CMapInfo.
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "game/MapInfo.h"
#include "game/MapXmlRead.h"

using mapxml::Bool;
using mapxml::Float;
using mapxml::Int;
using mapxml::Text;
using mapxml::Vec3;

// Reads one scene XML file into the map's own fields, its scene info and its fixed tables of goal
// areas and cameras. A file that cannot be read is reported and leaves an emptied document, so the
// same lookups run and find nothing instead of taking a separate failure path. Layers, nodes,
// objects and effects are appended to lists, while goal areas and cameras go into the slot that
// their own number names.
void CMapInfo::LoadScene(const char* path) {
  BREL_CXmlElemList doc;
  if (path == nullptr || !doc.ParseFile(path)) {
    BREL_Print("scene file %s not read: %s\n", path != nullptr ? path : "", doc.GetError().c_str());
    doc.Clear();
  }
  BREL_CXmlElem e;

  // MAP and MAIN: absent ones give the values of absent attributes.
  mapxml::FirstChild(doc, "ROOT", "MAP", e);
  m_mapName = Text(e, "Name");
  m_templateName = Text(e, "Template");
  m_collisionName = Text(e, "Atari");
  m_effectName = Text(e, "Effect");
  m_sceneInfo.collisionLevel = Int(e, "AtariLevel");

  // FirstChild can return without touching its output, so a fresh element is needed: with no MAIN
  // in the file, the MAP's Name would otherwise be read again as the main name.
  e = BREL_CXmlElem();
  mapxml::FirstChild(doc, "ROOT", "MAIN", e);
  m_sceneInfo.mainHierarchy = Text(e, "Hierarchy");
  m_sceneInfo.mainName = Text(e, "Name");
  m_sceneInfo.mainModel = Text(e, "Model");

  // MAIN has a Model attribute, read above, and Model children, each of which becomes a layer.
  yb::ForEachXmlChild(doc, "MAIN", "Model", [&](const BREL_CXmlElem& e) {
    m_sceneInfo.layers.push_back(SceneLayerRecord{Text(e, "Layer"), Bool(e, "Projection")});
  });

  yb::ForEachXmlChild(doc, "TREE", "Node", [&](const BREL_CXmlElem& e) {
    SceneNodeRecord node;
    node.hierarchy = Text(e, "Hierarchy");
    node.parent = Text(e, "Parent");
    node.model = Text(e, "Model");
    node.id = Int(e, "ID");
    node.name = Text(e, "Name");
    node.projection = Bool(e, "Projection");
    node.transparent = Bool(e, "Transparent");
    // The box stays text here; CMapAreaObject turns it into vectors when it is built.
    node.boxMin = Text(e, "BoxMin");
    node.boxMax = Text(e, "BoxMax");
    const BrelString type = Text(e, "ResType");
    // Any other text, an empty one included, falls through to RES_OTHER.
    node.resType = type.Cmp("RES_MODEL") == 0 ? RES_MODEL : (type.Cmp("RES_EFFECT") == 0 ? RES_EFFECT : RES_OTHER);
    m_sceneInfo.nodes.push_back(node);
  });

  yb::ForEachXmlChild(doc, "OBJECT", "Resource", [&](const BREL_CXmlElem& e) {
    SceneObjectRecord object;
    object.name = Text(e, "Name");
    object.model = Text(e, "Model");
    object.animation = Text(e, "Animation");
    object.projection = Bool(e, "Projection");
    m_sceneInfo.objects.push_back(object);
  });

  yb::ForEachXmlChild(doc, "EFFECT", "Resource", [&](const BREL_CXmlElem& e) {
    m_sceneInfo.effects.push_back(SceneEffectRecord{Text(e, "Name"), Text(e, "Effect")});
  });

  yb::ForEachXmlChild(doc, "AreaList", "Area", [&](const BREL_CXmlElem& e) {
    const int32_t id = Int(e, "id");
    // The id is used as an array index below, so others are skipped; the return leaves only the
    // lambda, and the next Area is still visited.
    if (id != 0 && id != 1) return;
    m_goalAreas[id].min = Vec3(e, "min");
    m_goalAreas[id].max = Vec3(e, "max");
    m_goalAreaViews[id][0] = Int(e, "home");
    m_goalAreaViews[id][1] = Int(e, "away");
  });

  yb::ForEachXmlChild(doc, "CAMERALIST", "CAMERA", [&](const BREL_CXmlElem& e) {
    const int32_t index = Int(e, "index");
    // The index picks one of the slots 0 to 4, so -1 or 5 is skipped. A later CAMERA with the same
    // index overwrites the earlier one.
    if (index < 0 || index > 4) return;
    SceneCameraRecord& cam = m_sceneCameras[index];
    cam.defined = true;
    cam.position = Vec3(e, "pos");
    cam.pitch = Float(e, "Pitch");
    cam.yaw = Float(e, "Yaw");
    cam.distance = Float(e, "Distance");
    cam.tranY = Float(e, "TranY");
  });
}
