/*
 * Fake receivers turn each item event into one line of text in a shared log, so a test can compare
 * the calls and their order with expected strings. CRecordingEventTargets makes one receiver per
 * EEventScreen value and two more for the running mode, and gives them all the same log. A caller
 * asks it for a receiver and calls an event on that; the event's arguments then go through the
 * log's Text overloads. Its public fields are set directly to choose what its queries answer. The
 * log is held by reference, so it must outlive every object here that writes to it.
 */
#pragma once
// Recording stand-ins for the screens, the GUI state, the game modes and the
// login dialog of GameScreenInterfaces.h, until the real ones exist (and for
// tests). Every call is written to one shared log as "Who.Operation(args)".
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/TextConvert.h"
#include "net/GameScreenInterfaces.h"

class CGameCallLog {
 public:
  std::vector<std::string> lines;
  void Clear() { lines.clear(); }

  // The fold runs left to right, so the arguments keep their order and only the first goes without
  // a comma: Add("Skill", "OnDropItemOK", 0, 7u) stores Skill.OnDropItemOK(0,7).
  template <typename... A>
  void Add(const std::string& who, const char* op, const A&... args) {
    std::string s = who + "." + op + "(";
    bool first = true;
    ((s += (first ? "" : ","), s += Text(args), first = false), ...);
    lines.push_back(s + ")");
  }

  // There is one overload per argument type, since a type without an exact match could be
  // ambiguous between them. The 8-bit values print as numbers, not characters, because to_string
  // takes them as int.
  static std::string Text(int32_t v) { return std::to_string(v); }
  static std::string Text(uint32_t v) { return std::to_string(v); }
  static std::string Text(int16_t v) { return std::to_string(v); }
  static std::string Text(uint16_t v) { return std::to_string(v); }
  static std::string Text(int8_t v) { return std::to_string(v); }
  static std::string Text(uint8_t v) { return std::to_string(v); }
  static std::string Text(size_t v) { return std::to_string(v); }
  static std::string Text(double v) { return std::to_string(v); }
  // The quotes keep a text that reads null apart from a null pointer, which prints bare.
  static std::string Text(const char16_t* v) { return v ? "\"" + yb::Utf16ToUtf8(std::u16string(v)) + "\"" : "null"; }
  static std::string Text(const char* v) { return v ? "\"" + std::string(v) + "\"" : "null"; }
  // Only the size is logged, so two views of 12 bytes both print bytes+12 whatever they hold.
  static std::string Text(const CNetBytes& v) { return v.Empty() ? "null" : "bytes+" + std::to_string(v.size); }
  // A record is identified by its first four bytes, read as a little-endian number: 05 01 00 00
  // prints record#261.
  static std::string Text(const ItemBlockBytes* v) { return v ? "record#" + std::to_string(yb::LoadLE<uint32_t>(v->data())) : "null"; }
  // Attribute values as "[a b c]".
  struct Values {
    const int32_t* v;
    size_t n;
  };
  // With n 0 the pointer is never read, so a null array with no values prints as [].
  static std::string Text(const Values& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.n; ++i) s += (i ? " " : "") + std::to_string(v.v[i]);
    return s + "]";
  }
};

class CRecordingItemEventScreen : public IItemEventScreen {
 public:
  using V = CGameCallLog::Values;
  CRecordingItemEventScreen(std::string name, CGameCallLog& log) : m_name(std::move(name)), m_log(log) {}
// __func__ is the bare name of the enclosing method, so the logged operation follows a rename by
// itself, and expected strings in tests must follow too. The macro needs m_name and m_log in
// scope, which is why it is undefined after the last event.
#define YB_REC(...) m_log.Add(m_name, __func__, __VA_ARGS__)
  // The pointer and its count are joined into one V, so the log shows the values in brackets as a
  // single argument.
  void OnBuyItemOK(int32_t ch, uint32_t a, uint32_t b, int32_t c, uint32_t d, const ItemBlockBytes* r,
                   const int32_t* v, size_t n) override { YB_REC(ch, a, b, c, d, r, V{v, n}); }
  void OnBuyResult(int32_t ch, uint32_t a, uint32_t b, int32_t c, uint32_t d, const ItemBlockBytes* r,
                   const int32_t* v, size_t n) override { YB_REC(ch, a, b, c, d, r, V{v, n}); }
  void OnLotteryResult(int32_t ch, uint32_t a, uint32_t b, int32_t c, uint32_t d, const ItemBlockBytes* r,
                       const int32_t* v, size_t n) override { YB_REC(ch, a, b, c, d, r, V{v, n}); }
  void OnBuyItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnBuyError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnLotteryError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnGameFixItemOK(int32_t ch, uint32_t s, uint32_t c, uint32_t v, int32_t p, uint32_t v2, double e) override {
    YB_REC(ch, s, c, v, p, v2, e);
  }
  void OnGameDropItemOK(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnGameDropItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnDropItemOK(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnDropItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnGameEquipOK(int32_t ch, int32_t slot, uint32_t s) override { YB_REC(ch, slot, s); }
  void OnGameEquipError(int32_t ch, int32_t slot, uint32_t s) override { YB_REC(ch, slot, s); }
  void OnGameItemError(int32_t ch, int32_t p, uint32_t s) override { YB_REC(ch, p, s); }
  void OnGameUnloadOK(int32_t ch, int32_t np, int32_t op, uint32_t s) override { YB_REC(ch, np, op, s); }
  void OnGameUnloadError(int32_t ch, int32_t p) override { YB_REC(ch, p); }
  void OnGameOpenPackageOK(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnGameOpenPackageError(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnGameMoveItemUpdate(int32_t ch, int32_t pa, uint32_t sa, int32_t pb, uint32_t sb) override {
    YB_REC(ch, pa, sa, pb, sb);
  }
  void OnGameMoveItemOK(int32_t ch, int32_t pa, uint32_t sa, int32_t pb, uint32_t sb) override {
    YB_REC(ch, pa, sa, pb, sb);
  }
  void OnGameMoveItemError(int32_t ch, int32_t p, uint32_t s) override { YB_REC(ch, p, s); }
  void OnGameSeparateItemOK(int32_t ch, uint32_t src, int32_t n, const ItemBlockBytes* r, const int32_t* v,
                            size_t vn) override { YB_REC(ch, src, n, r, V{v, vn}); }
  // No ch is passed here, unlike in the success event, so the first logged number is src.
  void OnGameSeparateItemError(uint32_t src, int32_t n, int32_t v) override { YB_REC(src, n, v); }
  void OnGameStackUpItemOK(int32_t ch, uint32_t s, int32_t sn, uint32_t t, int32_t tn) override {
    YB_REC(ch, s, sn, t, tn);
  }
  void OnGameStackUpItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnGameLevelUpOK(int32_t a, int32_t b, int32_t c) override { YB_REC(a, b, c); }
  void OnGameLevelUpError(int32_t a, int32_t b) override { YB_REC(a, b); }
  void OnGameItemTimeout(int32_t ch, uint32_t s, uint32_t v) override { YB_REC(ch, s, v); }
#undef YB_REC

 private:
  std::string m_name;
  CGameCallLog& m_log;
};

// The GUI state and the running mode as the event task sees them.
class CRecordingEventTargets : public IEventTaskTargets {
 public:
  // Indexed by the numeric value of EEventScreen: the order must match the enum, and a new enum
  // value needs a name at the same position, or the constructor reads past the end.
  static constexpr const char* kNames[] = {"ItemStore", "Lottery",  "ActionCoach", "CommonShop", "Cloth",
                                           "Backpack",  "Emblem",   "Mailbox",     "Skill",      "RoomCloth",
                                           "RoomSkill", "RoomItem", "LevelUp"};
  explicit CRecordingEventTargets(CGameCallLog& log) : log(log), m_mode("Mode", log), m_modeBar("ModeSA", log) {
    for (int i = 0; i < static_cast<int>(EEventScreen::Count); ++i)
      m_screens[i] = std::make_unique<CRecordingItemEventScreen>(kNames[i], log);
  }

  CGameCallLog& log;
  bool guiActive = true;
  int shopKind = 0;
  bool modeRunning = false;
  // Feeds IsOpen alone; Screen hands out a receiver whether or not its screen is in this set.
  std::set<EEventScreen> open;
  int waitBitsCleared = 0;  // every bit ever cleared

  bool IsGuiActive() const override { return guiActive; }
  bool IsOpen(EEventScreen s) const override { return open.count(s) != 0; }
  int ShopKind() const override { return shopKind; }
  // Bits pile up and nothing goes to the log: clearing 1 and then 4 leaves 5, and clearing 4 again
  // changes nothing.
  void ClearWaitBits(int bits) override { waitBitsCleared |= bits; }
  // Negative values, Count and anything above it give null. The pointer stays owned by this object
  // and is the same on every call.
  IItemEventScreen* Screen(EEventScreen s) override {
    const int i = static_cast<int>(s);
    return i >= 0 && i < static_cast<int>(EEventScreen::Count) ? m_screens[i].get() : nullptr;
  }
  IItemEventScreen* RunningMode() override { return modeRunning ? &m_mode : nullptr; }
  IItemEventScreen* RunningModeBar() override { return modeRunning ? &m_modeBar : nullptr; }

 private:
  // Held by pointer because a recorder has no default constructor, so the array starts empty and
  // the constructor fills it.
  std::array<std::unique_ptr<CRecordingItemEventScreen>, static_cast<size_t>(EEventScreen::Count)> m_screens;
  CRecordingItemEventScreen m_mode;
  CRecordingItemEventScreen m_modeBar;
};
