// The in-match and result layouts build, with every widget their
// manifests name and nothing logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/StageLayoutLoader.h"
#include "Source/gui/LayoutManifest.h"
#include "gui/hud/MatchHud.h"
#include "FakeHudView.h"

namespace {

// A layout loaded on a fresh GUI under the HUD's root, every event bound.
struct HudLayout {
  explicit HudLayout(const std::string& path) {
    SLayoutOptions opt;
    opt.parentName = "gui_hud_root";
    opt.lookup = [](const std::string&) -> BRELGUI::CEventFunctor* {
      static BRELGUI::CEventFunctor any;
      return &any;
    };
    result = LoadStageLayoutFile(path, opt);
  }
  struct FreshGui {
    FreshGui() { BRELGUI::CGuiSystem::Get().Reset(); }
  } fresh;  // first: the root is made on the fresh GUI
  BRELGUIX::CWidget top{"DefaultWindow", "gui_hud_root"};
  SLayoutResult result;
};

}  // namespace

TEST(HudLayouts, BuildWithTheirManifestNames) {
  std::vector<std::string> problems;
  BREL_SetPrintCapture([&](int, const std::string& l) { problems.push_back(l); });
  int layouts = 0;
  for (const char* dir : {"gamegui", "loading"}) {
    const auto root = std::filesystem::path(YB_RESOURCE_DIR) / "1033" / dir;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".xml" || e.path().filename().string().rfind("gui_layout_", 0) != 0) continue;
      ++layouts;
      const HudLayout layout(e.path().string());
      EXPECT_TRUE(layout.result.parsed) << e.path();
      auto manifest = e.path();
      manifest.replace_extension(".manifest");
      ASSERT_TRUE(std::filesystem::exists(manifest)) << manifest;
      for (const std::string& name : ManifestWidgets(manifest))
        EXPECT_TRUE(GuiQuery::Exists(name)) << e.path().filename() << ": " << name;
    }
  }
  BREL_SetPrintCapture(nullptr);
  BRELGUI::CGuiSystem::Get().Reset();
  EXPECT_GE(layouts, 3);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// The in-match panels a person reads while his player stands still (the
// mission's Guide and coach's line, the practice's buttons and question)
// keep off the middle of the view, where the cameras hold the own player:
// from above his head to below his feet when the view looks at the goal.
TEST(HudLayouts, PanelsOverTheMatchLeaveTheOwnPlayerInView) {
  struct Case {
    const char* layout;
    const char* widget;
  };
  const Case cases[] = {
      {"gamegui/Mission/gui_layout_mission.xml", "gui_mission_description"},
      {"gamegui/Mission/gui_layout_mission.xml", "gui_mission_say"},
      {"gamegui/Practise/gui_layout_game_practice.xml", "game_practice_buttons"},
      {"gamegui/Practise/gui_layout_game_practice.xml", "game_practice_message"},
  };
  BRELGUI::CGuiSystem::Get().Reset();
  BRELGUI::CGuiSystem::Get().SetDisplaySize(800.0f, 600.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    const HudLayout layout(std::string(YB_RESOURCE_DIR) + "/1033/" + c.layout);
    ASSERT_TRUE(layout.result.parsed);
    BRELGUI::CWindow* w = GuiQuery::FindWidget(c.widget);
    ASSERT_NE(w, nullptr);
    const BRELGUI::SRect r = w->GetAbsRect();
    ASSERT_GT(r.w, 0.0f);
    // The middle band: 42% to 58% across, 20% to 80% down.
    const bool overlaps = r.x < 0.58f * 800.0f && r.x + r.w > 0.42f * 800.0f && r.y < 0.80f * 600.0f &&
                          r.y + r.h > 0.20f * 600.0f;
    EXPECT_FALSE(overlaps) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  BRELGUI::CGuiSystem::Get().Reset();
}

// The coach's words of a mission keep off the HUD the mission shows: the
// special-action slots, the kick gauge and the item bar along the bottom
// sixth, the clock and counter along the top; under the bars they could
// not be read.
TEST(HudLayouts, TheMissionsWordsKeepOffItsHud) {
  BRELGUI::CGuiSystem::Get().Reset();
  BRELGUI::CGuiSystem::Get().SetDisplaySize(800.0f, 600.0f);
  const HudLayout layout(std::string(YB_RESOURCE_DIR) + "/1033/gamegui/Mission/gui_layout_mission.xml");
  ASSERT_TRUE(layout.result.parsed);
  for (const char* name : {"gui_mission_say", "gui_mission_say_text"}) {
    BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    ASSERT_NE(w, nullptr) << name;
    const BRELGUI::SRect r = w->GetAbsRect();
    ASSERT_GT(r.h, 0.0f) << name;
    EXPECT_LE(r.y + r.h, 600.0f * 5.0f / 6.0f) << name;
    EXPECT_GE(r.y, 600.0f * 0.12f) << name;
  }
  BRELGUI::CGuiSystem::Get().Reset();
}

// The match HUD at the window sizes a person can choose: no piece of it
// lies on another, nor under the special-action slots, the ultra action's
// slot, the line that says why a slot does not fire (two lines over the
// slots) or the item bar that the in-match screens lay over it; inside the
// corner plate the minimap's pitch, the fury card and the camera marks each
// keep their own place. Boxes in display pixels, y down, a little apart.
TEST(HudLayouts, TheMatchHudsPiecesKeepApart) {
  struct Box {
    std::string what;
    float l, t, r, b;
  };
  // Between elements a gap; within the corner plate its pieces may touch.
  const auto meet = [](const Box& a, const Box& b, float gap) {
    return a.l < b.r + gap && b.l < a.r + gap && a.t < b.b + gap && b.t < a.b + gap;
  };
  const auto text = [](const Box& b) {
    std::ostringstream s;
    s << b.what << " (" << b.l << "," << b.t << " to " << b.r << "," << b.b << ")";
    return s.str();
  };
  const brelhud::SScreen kept = brelhud::Screen();
  for (const auto& [w, h] : {std::pair{800.0f, 600.0f}, std::pair{1024.0f, 768.0f}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
    std::vector<Box> boxes;
    // The bars of the in-match screens, laid out on the display.
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUI::CGuiSystem::Get().SetDisplaySize(w, h);
    const struct {
      const char* layout;
      std::vector<const char*> widgets;
    } bars[] = {{"gamegui/Common/gui_layout_game_sa.xml", {"gui_game_sa_root", "game_ua_bar", "game_sa_state_text"}},
                {"gamegui/Common/gui_layout_game_item.xml", {"game_item_bar"}}};
    for (const auto& bar : bars) {
      const HudLayout layout(std::string(YB_RESOURCE_DIR) + "/1033/" + bar.layout);
      BRELGUI::CGuiSystem::Get().SetDisplaySize(w, h);
      ASSERT_TRUE(layout.result.parsed) << bar.layout;
      for (const char* name : bar.widgets) {
        BRELGUI::CWindow* win = GuiQuery::FindWidget(name);
        ASSERT_NE(win, nullptr) << name;
        const BRELGUI::SRect r = win->GetAbsRect();
        boxes.push_back({name, r.x, r.y, r.x + r.w, r.y + r.h});
      }
    }
    BRELGUI::CGuiSystem::Get().Reset();
    // The HUD's own elements on a screen of the display's size.
    brelhud::Screen().width = w;
    brelhud::Screen().height = h;
    Brel2DView hudView{"hud_view"}, firstView{"first_view"};
    CFakeHudView view;
    CMatchHud hud(&hudView, &firstView, &view);
    hud.Update(0.0f);
    const auto element = [&](const std::string& what, const BrelNode* n) {
      ASSERT_NE(n, nullptr) << what;
      const std::vector<SHudBox> parts = CMatchHud::BoxesOf(*n);
      ASSERT_FALSE(parts.empty()) << what;
      Box all{what, 1e9f, 1e9f, -1e9f, -1e9f};
      for (const SHudBox& p : parts)
        all = {what, std::min(all.l, p.left), std::min(all.t, -p.top), std::max(all.r, p.right),
               std::max(all.b, -p.bottom)};
      boxes.push_back(all);
    };
    element("the clock", hud.Clock());
    element("the blue counter", hud.Counter(0));
    element("the red counter", hud.Counter(1));
    element("the kick gauge", hud.Kick());
    element("the corner plate", hud.CornerPlate());
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(meet(boxes[i], boxes[j], 2.0f)) << text(boxes[i]) << " meets " << text(boxes[j]);
    // The score plate between the counters, the fury card and the camera
    // marks on the corner plate: within their element, apart from the rest.
    const std::vector<Box> top(boxes.end() - 5, boxes.end());
    boxes.clear();
    element("the fury card", hud.Fury());
    element("the camera marks", hud.Camera());
    const float right = w, bottom = h;
    const float* p = CMiniMap::kPitch;
    boxes.push_back({"the minimap's pitch", right + p[0], bottom - p[1], right + p[2], bottom - p[3]});
    const Box& plate = top[4];
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(boxes[i].l >= plate.l && boxes[i].r <= plate.r && boxes[i].t >= plate.t && boxes[i].b <= plate.b)
          << text(boxes[i]) << " off " << text(plate);
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(meet(boxes[i], boxes[j], 0.0f)) << text(boxes[i]) << " meets " << text(boxes[j]);
    }
  }
  brelhud::Screen() = kept;
}
