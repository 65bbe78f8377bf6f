#pragma once
// Shared by the game client's tests: the data manager over the embedded data
// set (built once per test program), payload building, a log capture, the
// client with its requests recorded, and delivery through the registered
// receive callbacks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "net/client/GameClientBase.h"
#include "net/client/ItemBlock.h"
#include "net/client/ScreenInterfaces.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetMessage.h"

namespace invtest {

// The data manager over the embedded Resource folder, loaded from a
// scratch folder that links to it.
class EmbeddedData {
 public:
  static CGameDataManager& Get() {
    static EmbeddedData* s = new EmbeddedData();  // kept to the end of the program
    return *s->m_mgr;
  }

 private:
  EmbeddedData() {
    char tmpl[] = "/tmp/yb_inventory_XXXXXX";
    m_dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, m_dir + "/Resource");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    if (!g_pGameSetting) new CGameSetting();
    m_mgr = new CGameDataManager(m_dir);
    std::filesystem::current_path(old);
    // Everything is loaded; the manager is never destroyed, so it writes no
    // option file, and the scratch folder can go (the link, not its target).
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string m_dir;
  CGameDataManager* m_mgr = nullptr;
};

class LogCapture {
 public:
  LogCapture() {
    BREL_SetPrintCapture([this](int, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { BREL_SetPrintCapture(nullptr); }
  bool Has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// A payload under construction: fields at offsets, the body growing as
// needed.
class Payload {
 public:
  template <typename T>
  Payload& At(size_t offset, T v) {
    Grow(offset + sizeof(T));
    yb::StoreLE<T>(m_bytes.data() + offset, v);
    return *this;
  }
  Payload& Bytes(size_t offset, const uint8_t* p, size_t n) {
    Grow(offset + n);
    std::memcpy(m_bytes.data() + offset, p, n);
    return *this;
  }
  Payload& Text(size_t offset, const std::u16string& t) {
    for (size_t i = 0; i < t.size(); ++i) At<uint16_t>(offset + 2 * i, t[i]);
    return At<uint16_t>(offset + 2 * t.size(), 0);
  }
  Payload& Size(size_t n) {
    m_bytes.resize(n);
    return *this;
  }
  const uint8_t* Data() const { return m_bytes.data(); }
  uint32_t Length() const { return static_cast<uint32_t>(m_bytes.size()); }

 private:
  void Grow(size_t n) {
    if (m_bytes.size() < n) m_bytes.resize(n);
  }
  std::vector<uint8_t> m_bytes;
};

// An item block of a real item: its bag is the item's type (sets, type
// 100, lie in bag 3), its mask the item's equip mask.
inline ItemBlockBytes Block(uint32_t serial, int32_t itemId, int16_t position, int16_t count = 1,
                            uint8_t attributeCount = 0, uint8_t subKind = 0) {
  const SItemRecord* rec = EmbeddedData::Get().GetItem(itemId);
  EXPECT_NE(rec, nullptr) << itemId;
  ItemBlockBytes b{};
  CItemBlock v(b.data());
  v.Set<uint32_t>(CItemBlock::kSerial, serial);
  v.Set<uint32_t>(CItemBlock::kItemId, static_cast<uint32_t>(itemId));
  v.SetCount(count);
  v.Set<uint8_t>(CItemBlock::kKind, rec && rec->Type <= 18 ? static_cast<uint8_t>(rec->Type) : 3);
  v.Set<uint8_t>(CItemBlock::kSubKind, subKind);
  v.Set<uint32_t>(CItemBlock::kMask, rec ? rec->Equip : 0u);
  v.SetPosition(position);
  v.Set<uint8_t>(CItemBlock::kAttributeCount, attributeCount);
  return b;
}

// The game client with its requests recorded instead of queued on a
// connection: their ids, and (when a log is given) the item handlers' own
// requests as lines ("MOGClientSample::SendStackUpItem(110,111)").
class CTestGameClient : public CGameClientBase {
 public:
  std::vector<uint16_t> sent;
  std::vector<std::string>* requestLog = nullptr;

 protected:
  void QueueRequest(const CNetMessage& message) override {
    sent.push_back(message.id);
    if (!requestLog) return;
    const uint8_t* d = message.data.Data();
    const uint32_t n = message.data.Size();
    if (message.id == 0x8016 && n >= 16)
      requestLog->push_back("MOGClientSample::SendStackUpItem(" + std::to_string(yb::LoadLE<uint32_t>(d + 8)) + "," +
                            std::to_string(yb::LoadLE<uint32_t>(d + 12)) + ")");
    if (message.id == 0x3018 && n >= 6)
      requestLog->push_back("MOGClient::SendGetShopInfo(" + std::to_string(yb::LoadLE<uint16_t>(d + 4)) + ")");
  }
};

// Hands a payload to the receive callback registered for its id, as the
// connection does (a copy of exactly the payload's size).
inline void Deliver(uint16_t id, const Payload& p) {
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  ASSERT_NE(cb, nullptr) << std::hex << id;
  std::vector<uint8_t> copy(p.Data(), p.Data() + p.Length());
  cb(copy.empty() ? nullptr : copy.data(), static_cast<uint32_t>(copy.size()), nullptr, nullptr, 0);
}

}  // namespace invtest
