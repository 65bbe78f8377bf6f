#pragma once
// Reads a screen or panel layout file and builds its widgets:
//   <layout name="N" [renderGroupIndex="G"]>
//     <control type="T" name="W" parent="P" posX= posY= sizeX= sizeY=>
//       <font name=.../> <renderGroup index=.../>
//       <property name=... value=.../>*  <subscribeEvent name=... function=.../>*
//     </control>*
//   </layout>
// The root widget "gui_N" ("DefaultWindow", hidden) goes under the given
// parent; controls go under their named parent, which must exist already.
// Problems in the file are logged with the file's name and skipped.
#include <functional>
#include <set>
#include <string>

#include "Engine/gui/BrelGuiX.h"

struct SLayoutOptions {
  // The parent of the layout root: a widget by name, or the widget itself.
  std::string parentName;
  BRELGUIX::CWidget parentWidget;
  bool useParentWidget = false;
  // Screens read render groups; panels do not.
  bool readRenderGroups = true;
  // A deferred screen gets only its root.
  bool skipControls = false;
  // Types that rise when clicked; every other type does not.
  const std::set<std::string>* riseOnClickTypes = nullptr;
  // The functor for a handler name, or null.
  std::function<BRELGUI::CEventFunctor*(const std::string&)> lookup;
};

struct SLayoutResult {
  bool parsed = false;
  std::string rootName;  // "" when no root was made
  int controls = 0;      // controls made
};

SLayoutResult LoadStageLayoutFile(const std::string& path, const SLayoutOptions& options);

// The rise-on-click types of screens and of global panels.
const std::set<std::string>& StageRiseOnClickTypes();
const std::set<std::string>& PanelRiseOnClickTypes();
