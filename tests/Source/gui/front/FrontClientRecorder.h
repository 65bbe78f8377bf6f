/*
 * Lets a test drive the front screens with no server behind them. The test fills the recorder's
 * public fields, the screens read them back through the IFrontClient overrides, and each request
 * appends one line to sent, so the order of calls can be checked as well as their arguments. The
 * fixture brings up the base GUI state first, then installs the recorder and swaps the string
 * lookup for its own table. The recorder is a fixture member reached by pointer, so teardown
 * uninstalls it.
 */
#pragma once
// A front-screen client over a character record and tables of the test's
// own; requests are recorded as text lines.
#include <map>
#include <string>
#include <vector>

#include "data/AccountData.h"
#include "data/ItemRecord.h"
#include "Source/gui/GuiStateFixture.h"
#include "gui/front/FrontClient.h"

struct CFrontRecorder : IFrontClient {
  SCharacterRecord record;
  bool hasCharacter = true;
  int32_t coins = 0;
  std::map<int32_t, SAchieveTip> tips;
  SLevelupTable levelup{};
  std::map<int32_t, SSuperStar> stars;
  std::map<int32_t, SItemRecord> items;
  std::map<int32_t, std::pair<int32_t, int32_t>> attributes;  // id -> kind, value
  std::map<std::string, std::string> info;
  std::map<int32_t, std::u16string> clubNames;
  uint16_t channel = 7;
  int language = 1033;
  std::vector<std::string> sent;
  int autoReady = 0;

  // Hands out the record itself, so what a screen writes through the pointer shows up in record;
  // clearing hasCharacter gives null and leaves the record as it was.
  SCharacterRecord* Character() override { return hasCharacter ? &record : nullptr; }
  int32_t Coins() const override { return coins; }
  const std::map<int32_t, SAchieveTip>& AchieveTips() const override { return tips; }
  const SLevelupTable& Levelup() const override { return levelup; }
  const std::map<int32_t, SSuperStar>& SuperStars() const override { return stars; }
  const SItemRecord* Item(int32_t id) const override {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
  }
  // On an unknown id kind and value keep what the caller had in them.
  bool ItemAttribute(int32_t id, int32_t& kind, int32_t& value) const override {
    auto it = attributes.find(id);
    if (it == attributes.end()) return false;
    kind = it->second.first;
    value = it->second.second;
    return true;
  }
  bool LoadItemIcon(int32_t id, std::string& set) override {
    const SItemRecord* r = Item(id);
    if (!r) return false;
    set = r->Icon.c_str();
    return true;
  }
  // Level n from n * 100 experience, up to 50.
  int Level(int32_t exp) const override { return exp / 100 + 1 > 50 ? 50 : exp / 100 + 1; }
  // The upper bound is the first experience of the next level: level 3 gives 200 to 300, and
  // Level(300) is 4. At the cap Level stays 50 past 5000, while the range for 50 is 4900 to 5000.
  void ExpRange(int level, int32_t& low, int32_t& high) const override {
    low = (level - 1) * 100;
    high = level * 100;
  }
  std::u16string ClubName(int32_t id) const override {
    auto it = clubNames.find(id);
    return it == clubNames.end() ? u"" : it->second;
  }
  uint32_t ClubEmblem(int32_t) const override { return 0; }
  uint16_t ChannelNumber() const override { return channel; }
  int LanguageCode() const override { return language; }
  // True means the text passed unchanged, false that it was masked. One call masks the first
  // match: "a bad day" becomes "a *** day".
  bool FilterText(std::u16string& t) override {
    const size_t p = t.find(u"bad");
    if (p == std::u16string::npos) return true;
    t.replace(p, 3, u"***");
    return false;
  }
  // Section and key are joined as "s/k", the same form WriteInfo stores, so a written value reads
  // back. A stored empty string is returned as it is, not replaced by the fallback.
  std::string ReadInfo(const std::string& s, const std::string& k, const std::string& fallback) override {
    auto it = info.find(s + "/" + k);
    return it == info.end() ? fallback : it->second;
  }
  void WriteInfo(const std::string& s, const std::string& k, const std::string& v) override { info[s + "/" + k] = v; }
  void EnableRoomAutoReady() override { ++autoReady; }
  std::vector<SFriendRow> friends;
  std::vector<SFriendRow> Relations() const override { return friends; }
  // 1 is a friend, 2 a listed row that is not a friend, 0 an id with no row; the first matching
  // row decides.
  int Relation(uint32_t id) const override {
    for (const SFriendRow& f : friends)
      if (f.id == id) return f.isFriend ? 1 : 2;
    return 0;
  }
  // Requests leave friends untouched, so Relation answers as before until the test edits the rows.
  void RequestAddFriend(uint32_t id) override { sent.push_back("add " + std::to_string(id)); }
  void RequestDelFriend(uint32_t id) override { sent.push_back("del " + std::to_string(id)); }
  void RequestAddEnemy(uint32_t id) override { sent.push_back("block " + std::to_string(id)); }
  // Each UTF-16 unit is narrowed to one char, so names should be ASCII to be readable in sent.
  void SetWhisperTarget(const std::u16string& n) override { sent.push_back("whisper " + std::string(n.begin(), n.end())); }
  void OpenNewMailTo(const std::u16string& n, uint32_t id) override {
    sent.push_back("mail " + std::string(n.begin(), n.end()) + " " + std::to_string(id));
  }
  void SendLevelUp(int32_t id, uint16_t a) override { sent.push_back("levelup " + std::to_string(id) + " " + std::to_string(a)); }
  void SendSelfComment(int32_t id, const std::u16string& c) override {
    sent.push_back("comment " + std::to_string(id) + " " + std::string(c.begin(), c.end()));
  }
  // to_string promotes the byte to int, so page 3 is recorded as "page 3" and not as a raw
  // character.
  void SendPlayerPage(uint8_t p) override { sent.push_back("page " + std::to_string(p)); }
  void SendPlayerData(uint32_t k, uint32_t id) override { sent.push_back("data " + std::to_string(k) + " " + std::to_string(id)); }
  void SendOnlinePlayerData(uint32_t id) override { sent.push_back("online " + std::to_string(id)); }
  void SendRoomInvite(uint32_t t) override { sent.push_back("invite " + std::to_string(t)); }

  // The offset counts bytes, not 32-bit words, and all four bytes from it must lie inside m_aData.
  void Put32(size_t at, int32_t v) { yb::StoreLE<int32_t>(record.m_aData + at, v); }
};

// A GUI state with the recorder installed and a string table of the test's.
class FrontScreenTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    SetFrontClient(&client);
    // Works on a copy of the current services, so the others the base fixture set stay in place.
    SGuiServices s = GuiServices();
    // Looks in texts at call time, so a test may add strings after SetUp; an unknown id gives an
    // empty string.
    s.GetResString = [this](int id) -> std::u16string {
      auto it = texts.find(id);
      return it == texts.end() ? u"" : it->second;
    };
    SetGuiServices(s);
  }
  // The screens close with the GUI state, still against the recorder.
  void TearDown() override {
    GuiStateTest::TearDown();
    SetFrontClient(nullptr);
  }
  CFrontRecorder client;
  std::map<int, std::u16string> texts;
};
