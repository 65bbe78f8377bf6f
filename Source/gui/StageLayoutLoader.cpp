/*
 * Turns a layout file into widgets in one pass: the hidden root first, then each control in file
 * order, with its font, render group, properties and event bindings. A failure before the root
 * exists ends the load, while a bad control is logged and passed over. Event names are resolved
 * through the caller's lookup, so a screen must register its handlers before loading. The caller
 * learns the outcome from SLayoutResult alone.
 */
#include "gui/StageLayoutLoader.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"

namespace {

// Text that does not begin with a number, including an empty string, gives 0.
float AttrFloat(const BREL_CXmlElem& e, const char* name) { return std::strtof(e[name], nullptr); }

// Fetches the first child element of that name under control number index; false means there is
// none and the caller leaves the setting alone.
bool FirstChild(const BREL_CXmlElemList& controls, int index, const char* name, BREL_CXmlElem& out) {
  BREL_CXmlElemList list;
  return controls.GetChildElemList(index, name, list) && list.GetElem(0, out);
}

}  // namespace

const std::set<std::string>& PanelRiseOnClickTypes() {
  static const std::set<std::string> kTypes = {
      "DefaultWindow",         "Brel/FacButton",           "Brel/FacButton2Img",
      "Brel/FacCheckbox",      "Brel/FacCheckButton",      "Brel/FacVScrollbarBigBlue",
      "Brel/FacVScrollbarSmallBlue", "Brel/FacHScrollbarSmallBlue", "Brel/FacEditbox",
      "Brel/FacCombobox",      "Brel/FacListbox",          "Brel/FacMultiLineEditbox",
  };
  return kTypes;
}

const std::set<std::string>& StageRiseOnClickTypes() {
  // Built once, on first use, from the panel types plus two more multi-line edit boxes, so a type
  // added for panels also applies to screens.
  static const std::set<std::string> kTypes = [] {
    std::set<std::string> t = PanelRiseOnClickTypes();
    t.insert("Brel/FacMultiLineEditboxH");
    t.insert("Brel/FacMultiLineEditbox2");
    return t;
  }();
  return kTypes;
}

SLayoutResult LoadStageLayoutFile(const std::string& path, const SLayoutOptions& options) {
  SLayoutResult result;
  BREL_CXmlElemList doc;
  if (path.empty()) return result;
  if (!doc.ParseFile(path.c_str())) {
    BREL_Print(1, "GUI layout \"%s\": %s; no widgets made\n", path.c_str(), doc.GetError().c_str());
    return result;
  }
  BREL_CXmlElem layout;
  if (!doc.GetElem("layout", layout)) {
    BREL_Print(1, "GUI layout \"%s\": the root element is not <layout>; no widgets made\n", path.c_str());
    return result;
  }
  if (!*layout["name"]) {
    BREL_Print(1, "GUI layout \"%s\": <layout> has no name; no widgets made\n", path.c_str());
    return result;
  }
  // Set before the root is made: parsed with an empty rootName therefore means the file was
  // readable but the root widget was not created.
  result.parsed = true;
  const std::string rootName = std::string("gui_") + layout["name"];
  BRELGUIX::CWidget root("DefaultWindow", rootName.c_str());
  if (!root.IsValid()) {
    BREL_Print(1, "GUI layout \"%s\": root widget \"%s\" could not be made\n", path.c_str(), rootName.c_str());
    return result;
  }
  root.SetVisible(false);
  if (options.readRenderGroups && layout.HasAttr("renderGroupIndex")) {
    root.SetRenderGroup(std::atoi(layout["renderGroupIndex"]));
  }
  // A missing parent is logged but does not stop the load; the root and its controls are still
  // built, and rootName is still filled in.
  BRELGUIX::CWidget parent = options.useParentWidget ? options.parentWidget : BRELGUIX::CWidget(options.parentName);
  if (parent.IsValid()) {
    parent.AddChild(root);
  } else {
    BREL_Print(1, "GUI layout \"%s\": parent widget \"%s\" does not exist; \"%s\" left unattached\n", path.c_str(),
               options.useParentWidget ? options.parentWidget.GetName().c_str() : options.parentName.c_str(),
               rootName.c_str());
  }
  result.rootName = rootName;
  if (options.skipControls) return result;

  BREL_CXmlElemList controls;
  doc.GetChildElemList("layout", "control", controls);
  for (int i = 0; i < controls.GetElemNum(); ++i) {
    BREL_CXmlElem c;
    if (!controls.GetElem(i, c)) continue;
    const std::string type = c["type"];
    const std::string name = c["name"];
    if (type.empty() || name.empty()) {
      BREL_Print(1, "GUI layout \"%s\": control %d has no type or name; skipped\n", path.c_str(), i);
      continue;
    }
    BRELGUIX::CWidget w(type.c_str(), name.c_str());
    if (!w.IsValid()) {
      BREL_Print(1, "GUI layout \"%s\": control \"%s\" of type \"%s\" could not be made; skipped\n", path.c_str(),
                 name.c_str(), type.c_str());
      continue;
    }
    const bool rise = options.riseOnClickTypes && options.riseOnClickTypes->count(type) != 0;
    w.SetRiseOnClick(rise, false);
    w.SetZOrderingEnabled(type == "Brel/FacEditbox");
    // The parent is found by name among widgets that exist now, so a control must come after its
    // parent in the file. One listed earlier is skipped, and so are children that depend on it.
    BRELGUIX::CWidget p(c["parent"]);
    if (!p.IsValid()) {
      BREL_Print(1, "GUI layout \"%s\": control \"%s\" names parent \"%s\", which does not exist; skipped\n",
                 path.c_str(), name.c_str(), c["parent"]);
      // The widget was already created to test its type, so it has to be destroyed here or it
      // would remain without a parent.
      w.Destroy();
      continue;
    }
    p.AddChild(w);
    w.SetPosition(AttrFloat(c, "posX"), AttrFloat(c, "posY"));
    w.SetSize(AttrFloat(c, "sizeX"), AttrFloat(c, "sizeY"));
    BREL_CXmlElem font;
    if (FirstChild(controls, i, "font", font)) w.SetFont(font["name"]);
    BREL_CXmlElem group;
    if (options.readRenderGroups && FirstChild(controls, i, "renderGroup", group)) {
      w.SetRenderGroup(std::atoi(group["index"]));
    }
    // Properties are applied after position, size and font, in file order, so a property that sets
    // one of these again has the last word.
    BREL_CXmlElemList props;
    controls.GetChildElemList(i, "property", props);
    for (int k = 0; k < props.GetElemNum(); ++k) {
      BREL_CXmlElem prop;
      if (props.GetElem(k, prop)) w.SetProperty(prop["name"], prop["value"]);
    }
    BREL_CXmlElemList events;
    controls.GetChildElemList(i, "subscribeEvent", events);
    for (int k = 0; k < events.GetElemNum(); ++k) {
      BREL_CXmlElem ev;
      if (!events.GetElem(k, ev)) continue;
      // Without a lookup function, or with an unknown handler name, the binding is logged and left
      // out; the control itself is kept and counted.
      BRELGUI::CEventFunctor* f = options.lookup ? options.lookup(ev["function"]) : nullptr;
      if (f) {
        w.SubscribeEvent(ev["name"], *f);
      } else {
        BREL_Print(1, "GUI layout \"%s\": \"%s\" binds \"%s\" to \"%s\", which the screen does not handle\n",
                   path.c_str(), name.c_str(), ev["name"], ev["function"]);
      }
    }
    ++result.controls;
  }
  return result;
}
