#pragma once
// The replay browser (slot 19): the replay files of "./Replay/" (my movies)
// and "./Resource/Replay/" (official movies), six per page, sorted by date,
// team size or mode; an information panel per replay; renaming and
// commenting an own replay (written into the file); deleting; playing, which
// hands the file to the replay store and leaves for replay playback. The
// folders are scanned over frames, at most ten files per folder per frame.
//
// Replay files are outside input: every read is checked against the file's
// length, names are read within their fields, and an edit writes a new file
// beside the old one and moves it over it, so a failed edit loses nothing.
#include <dirent.h>

#include <array>
#include <map>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"

// What the browser needs outside the GUI; tests install a recording one.
class IReplayBrowserClient {
 public:
  virtual ~IReplayBrowserClient() = default;
  virtual std::u16string CharacterName() const = 0;
  virtual bool HasReplayTicket() const = 0;  // skill 9007 among the character's skills
  virtual std::string MapName(int32_t mapId) const = 0;
  virtual std::string MapImage(int32_t mapId) const = 0;
  // The chat word filter; true when the text was clean.
  virtual bool FilterText(std::u16string& text) = 0;
  // Hands the file to the replay store; false when it is refused.
  virtual bool LoadReplay(const std::string& path) = 0;
};

IReplayBrowserClient* ReplayBrowserClient();
void SetReplayBrowserClient(IReplayBrowserClient* client);

class CStageReplay : public CStage {
 public:
  static constexpr int kRows = 6;
  static constexpr int kScanPerFrame = 10;
  static constexpr int kNamesSize = 1424;
  static constexpr int kNameOffset = 434;
  static constexpr int kCommentOffset = 620;
  static constexpr int kCommentLimit = 200;

  struct SEntry {
    int64_t date = 0;
    uint32_t teamSize = 0;
    uint32_t roomType = 0;
    std::FILE* file = nullptr;
    std::string fileName;
  };
  using NamesRecord = std::array<uint8_t, kNamesSize>;

  CStageReplay();
  ~CStageReplay() override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override { CloseBrowser(); }
  void Show(bool visible, bool active) override;
  const char* GetName() override { return "gui_replay"; }
  const char* GetLayoutFile() override;

  void ResetAndScan();
  void CloseBrowser();
  bool ApplyEdit();
  void DeleteReplay();
  void PlayReplay();
  void Sort(int key);

  // A file's version and header as the scan reads them.
  static bool ReadHeader(std::FILE* f, SEntry& out);
  // Section 0 of an entry's file, inflated; false when the file is damaged.
  static bool ReadNames(std::FILE* f, NamesRecord& out);
  static std::u16string NameAt(const NamesRecord& r, int offset, int bytes = 62);

  int Phase() const { return m_nPhase; }
  int Tab() const { return m_nTab; }
  int Page() const { return m_nPage; }
  int PageCount() const { return m_nPageCount; }
  int Selection() const { return m_nSelection; }
  int SortState(int which) const { return m_aSort[which]; }
  const std::vector<SEntry>& Entries(int tab) const { return m_aLists[tab]; }
  void SetSelection(int row) { m_nSelection = row; }

 private:
  // The tests and the fuzz harness scan folders of their own.
  friend struct CStageReplayTestAccess;
  bool OnTypeChange(const BRELGUI::CEventArgs& e);
  bool OnPageSort(const BRELGUI::CEventArgs& e);
  bool OnPageUp(const BRELGUI::CEventArgs& e);
  bool OnPageDown(const BRELGUI::CEventArgs& e);
  bool OnReplay(const BRELGUI::CEventArgs& e);
  bool OnCloseButton(const BRELGUI::CEventArgs& e);
  bool OnInfoOpen(const BRELGUI::CEventArgs& e);
  bool OnInfoEdit(const BRELGUI::CEventArgs& e);
  bool OnInfoDelete(const BRELGUI::CEventArgs& e);
  bool OnInfoClose(const BRELGUI::CEventArgs& e);
  bool OnOfficialInfoOpen(const BRELGUI::CEventArgs& e);
  bool OnOfficialInfoClose(const BRELGUI::CEventArgs& e);
  bool OnMovieSelect(const BRELGUI::CEventArgs& e);
  bool OnSelectEnter(const BRELGUI::CEventArgs& e);
  bool OnSelectLeave(const BRELGUI::CEventArgs& e);
  bool OnEditConfirm(const BRELGUI::CEventArgs& e);
  bool OnEditCancel(const BRELGUI::CEventArgs& e);
  bool OnImeOn(const BRELGUI::CEventArgs& e);
  bool OnImeOff(const BRELGUI::CEventArgs& e);
  bool OnDoubleClickSelect(const BRELGUI::CEventArgs& e);

  void StartScan(int tab);
  void ScanStep(int tab);
  void HandleFile(int tab, const std::string& name);
  void SetupAfterScan();
  void SortAndReset(int comparator);
  SEntry* SelectedEntry();
  // After a playback: the row of the movie played chosen again.
  void ChooseReturnedMovie();
  bool RowNames(int row, NamesRecord& out);
  std::string RowDate(const SEntry& e) const;
  std::u16string ModeText(uint32_t roomType, bool withSize, uint32_t teamSize) const;
  void RefreshFrame();
  void RefreshSelection();
  void RefreshMyList();
  void RefreshOfficialList();
  void RefreshMyInfo();
  void RefreshOfficialInfo();
  void RefreshEdit();
  void RefreshTicketNote();
  void PlaceInfo(const char* panel, const char* arrowPrefix);

  std::vector<CMemberEventFunctor<CStageReplay>> m_fns;
  std::string m_folders[2] = {"./Replay/", "./Resource/Replay/"};
  int m_nPhase = 1;
  int m_nHover = -1, m_nShownHover = -2;
  int m_nSelection = -1, m_nShownSelection = -2;
  // Each information panel's place in the layout, before PlaceInfo moves it.
  std::map<std::string, BRELGUIX::SGuiPoint> m_infoHome;
  int m_nPage = 1, m_nShownPage = 0, m_nPageCount = 1;
  int m_aSort[3] = {-1, -1, -1};  // date, team size, mode
  bool m_bMyInfo = false, m_bMyInfoShown = true;
  bool m_bOfficialInfo = false, m_bOfficialInfoShown = true;
  bool m_bEdit = false, m_bEditShown = true;
  bool m_bListRedraw = false;
  int m_nTab = 0, m_nShownTab = 2;
  // The tab a movie was played from: the browser opens on it again after
  // the playback (an official movie's end landed on an empty My movies).
  int m_nPlayedTab = -1;
  // The movie played, and after the playback the one to choose again once
  // the scan has found it (its row chosen, Play ready for another look).
  std::string m_strPlayedFile, m_strReturnFile;
  DIR* m_apSearch[2] = {nullptr, nullptr};
  std::array<NamesRecord, kRows> m_aNames{};
  int m_nNameLimit = 29;
  std::vector<SEntry> m_aLists[2];
};
