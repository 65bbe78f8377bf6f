#pragma once
// The notice board of the character screen: pictures and texts from the
// operators' file "./Resource/tempboard/TempBoard.xml" (a plain-text form,
// not read as XML: "<Data name='value' .../>" elements), with clickable
// regions that open web pages. Only http and https links open, through the
// GUI state's link opener. The board is rebuilt at every GUI scene build;
// its regions belong to that build only.
#include <map>
#include <string>
#include <vector>

class BrelNode;

struct SBoardElement {
  int type = 0;  // 0 picture, 1 text
  float x = 0, y = 0, w = 0, h = 0;
  float lx = 0, ly = 0, lw = 0, lh = 0;
  float fontSize = 0;
  // An attribute left out reads as "0", as if written so: a left-out link
  // is the link "0" (the opener refuses it), and only an empty one is none.
  std::string context = "0";
  std::string link = "0";
  bool HasLink() const { return !link.empty(); }
};

// The elements of the text in order; false at the first malformed element
// (an unknown attribute name, a value without its closing apostrophe, an
// element without "/>"), with the elements before it in `out`.
bool ParseBoardText(const std::string& text, std::vector<SBoardElement>& out);

struct SBoardLink {
  float lx = 0, ly = 0, lw = 0, lh = 0;
  std::string link;
};

class CNoticeBoard {
 public:
  static constexpr const char* kFolder = "./Resource/tempboard/";
  ~CNoticeBoard();
  // Rebuilds the board from the file (a missing file: an empty board); a
  // malformed file leaves the board empty and without regions.
  void Build(const std::string& path, const std::string& font);
  void Attach(BrelNode* parent);
  void Detach(BrelNode* parent);
  bool IsShown() const;
  // The links whose regions hold the point (GUI units, edges included),
  // in build order; each is handed to the opener.
  template <class Opener>
  int Click(float x, float y, Opener open) const {
    int opened = 0;
    for (const auto& [n, l] : m_links)
      if (x >= l.lx && x <= l.lx + l.lw && y >= l.ly && y <= l.ly + l.lh) {
        open(l.link);
        ++opened;
      }
    return opened;
  }
  const std::map<int, SBoardLink>& Links() const { return m_links; }
  BrelNode* Node() const { return m_pNode; }

 private:
  BrelNode* m_pNode = nullptr;
  std::map<int, SBoardLink> m_links;
};

// The GUI state's board.
CNoticeBoard& NoticeBoard();
// An unconsumed left click of the GUI state at a cursor position (pixels):
// opens the links there while the board shows and the character screen's
// message box and delete dialog are hidden.
void NoticeBoardClick(int x, int y);
