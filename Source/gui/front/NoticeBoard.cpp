/*
 * Turns a small text file into a scene node of pictures and texts plus a numbered map of clickable
 * rectangles. Build reads the file, has ParseBoardText cut it into elements and creates a child
 * for the drawable ones; one failure empties both the node and the map. The node starts
 * unrendered; Attach hangs it under a screen's root and shows it, Detach undoes that. Clicks are
 * converted from pixels to GUI units and matched against the map while the board is shown.
 */
#include "gui/front/NoticeBoard.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/BrelNode.h"
#include "gui/GUISystem.h"

namespace {

bool SetAttribute(SBoardElement& e, const std::string& name, const std::string& value) {
  const float f = static_cast<float>(std::atof(value.c_str()));
  if (name == "type") e.type = std::atoi(value.c_str());
  else if (name == "x") e.x = f;
  else if (name == "y") e.y = f;
  else if (name == "w") e.w = f;
  else if (name == "h") e.h = f;
  else if (name == "lx") e.lx = f;
  else if (name == "ly") e.ly = f;
  else if (name == "lw") e.lw = f;
  else if (name == "lh") e.lh = f;
  else if (name == "font_size") e.fontSize = f;
  else if (name == "context") e.context = value;
  else if (name == "link") e.link = value;
  else return false;
  return true;
}

// The longer sequence goes first: replacing the typed \n first would leave a stray \r in front of
// the break. The four typed characters \r\n become one line feed.
std::string LineBreaks(std::string s) {
  for (const char* seq : {"\\r\\n", "\\n"}) {
    const std::string from = seq;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, from.size(), "\n");
  }
  return s;
}

}  // namespace

bool ParseBoardText(const std::string& text, std::vector<SBoardElement>& out) {
  size_t at = 0;
  while ((at = text.find("<Data", at)) != std::string::npos) {
    const size_t end = text.find("/>", at);
    if (end == std::string::npos) return false;
    SBoardElement e;
    size_t p = at + 6;  // "<Data" and the one character after it
    while (p < end) {
      const size_t eq = text.find("='", p);
      if (eq == std::string::npos || eq > end) break;  // no further attribute
      const size_t close = text.find('\'', eq + 2);
      if (close == std::string::npos) return false;
      if (!SetAttribute(e, text.substr(p, eq - p), text.substr(eq + 2, close - eq - 2))) return false;
      // Steps over the closing apostrophe and one separator. With type='1' x='2' the first name
      // starts at 6, its value closes at 13 and the next name starts at 15.
      p = close + 2;
    }
    out.push_back(std::move(e));
    at = text.find("/>", at) + 2;
  }
  return true;
}

// A node still under a parent is left alone here; deleting it would leave the parent with a
// dangling child.
CNoticeBoard::~CNoticeBoard() {
  if (m_pNode && !m_pNode->GetParent()) delete m_pNode;
}

void CNoticeBoard::Build(const std::string& path, const std::string& font) {
  // Taken off its parent before the delete, so that the parent keeps no pointer to a freed node.
  if (m_pNode && m_pNode->GetParent()) m_pNode->GetParent()->RemoveChild(m_pNode);
  delete m_pNode;
  m_pNode = new BrelNode("tempboard");
  m_pNode->SetRenderLayer(790);
  m_pNode->Dependent(false);  // the board owns its node; a parent going away only lets it go
  m_pNode->EnableRender(false);
  m_links.clear();
  std::ifstream f(path, std::ios::binary);
  if (!f) return;
  std::stringstream ss;
  ss << f.rdbuf();
  std::vector<SBoardElement> elements;
  bool ok = ParseBoardText(ss.str(), elements);
  for (const SBoardElement& e : elements) {
    if (!ok) break;
    if (e.type == 0) {
      if (e.context.empty() || !std::ifstream(kFolder + e.context)) {
        ok = false;
        break;
      }
      auto* rect = new Brel2DRect(e.context);
      if (e.context.find(".gif") != std::string::npos) rect->SetShader(e.context);
      else rect->SetTexture(e.context);
      rect->SetUV(0, 0, 1, 1);
      // The file counts y downwards and the scene upwards, hence the signs: x 10, y 20, w 100, h
      // 50 gives the corners (10, -20) and (110, -70).
      rect->SetXY(e.x, -e.y, e.x + e.w, -e.y - e.h);
      m_pNode->AddChild(rect);
    } else if (e.type == 1) {
      auto* s = new Brel2DString(BrelString("text"));
      s->SetText(LineBreaks(e.context));
      s->Font(font);
      s->Size(e.fontSize, e.fontSize, -1);
      // Linked texts blue, the others black.
      if (e.HasLink())
        s->SetColor(0, 0, 1, 1);
      else
        s->SetColor(0, 0, 0, 1);
      s->Translate(e.x, -e.y, 0);
      m_pNode->AddChild(s);
    }
    if (e.HasLink()) m_links.emplace(static_cast<int>(m_links.size()), SBoardLink{e.lx, e.ly, e.lw, e.lh, e.link});
  }
  if (!ok) {
    // A faulty file shows nothing, and nothing invisible stays clickable.
    while (m_pNode->GetChildCount() > 0) {
      BrelHierarchy* c = m_pNode->GetChild(0);
      m_pNode->RemoveChild(c);
      delete c;
    }
    m_links.clear();
  }
}

void CNoticeBoard::Attach(BrelNode* parent) {
  if (!m_pNode || !parent) return;
  if (m_pNode->GetParent() != parent) {
    if (m_pNode->GetParent()) m_pNode->GetParent()->RemoveChild(m_pNode);
    parent->AddChild(m_pNode);
  }
  m_pNode->EnableRender(true);
}

void CNoticeBoard::Detach(BrelNode* parent) {
  // A parent that does not hold the board changes nothing, so one screen cannot take the board
  // from another's root.
  if (!m_pNode || !parent || m_pNode->GetParent() != parent) return;
  parent->RemoveChild(m_pNode);
  m_pNode->EnableRender(false);
}

bool CNoticeBoard::IsShown() const { return m_pNode && m_pNode->GetParent() && m_pNode->IsRender(); }

CNoticeBoard& NoticeBoard() {
  static CNoticeBoard board;
  return board;
}

void NoticeBoardClick(int x, int y) {
  if (!NoticeBoard().IsShown() || !g_pGUISystem) return;
  if (BRELGUIX::CWidget("gui_character_msg").IsVisible() || BRELGUIX::CWidget("gui_character_del").IsVisible()) return;
  const float f = BRELGUIX::GetCurrentPixelFactor();
  NoticeBoard().Click(static_cast<float>(x) * f, static_cast<float>(y) * f,
                      [](const std::string& link) { g_pGUISystem->OpenLink(link); });
}
