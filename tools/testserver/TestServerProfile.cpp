// The test server's answers to the status and level-up screens: a level-up
// of one of the current character's attributes (charged in full stars at
// the scenario's price, the balance the shop keeps) and the self comment,
// which has no reply and is only kept and logged; and the character
// screen's name check, refused for the names the scenario's characters use.
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "TestBody.h"
#include "TestServer.h"

namespace {

constexpr uint16_t kLevelUpOk = 0x8031, kLevelUpError = 0x8032, kNameCheckResult = 0x802a;
constexpr size_t kNameChars = 31;  // the request's name field, without its terminator
constexpr int16_t kAttributes = 13;  // the indices a level-up may name: 0 to 12
constexpr size_t kCommentBytesMax = 64;

}  // namespace

bool CTestServer::OnProfileRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link,
                                   Peer& peer) {
  if (id == 0x8030) {
    if (length < 10) {
      Log("level-up request of %u bytes dropped", length);
      return true;
    }
    const uint32_t character = yb::LoadLE<uint32_t>(body + 4);
    const auto index = static_cast<int16_t>(yb::LoadLE<uint16_t>(body + 8));
    const uint16_t price = m_scenario.levelUpPrice;
    bool ok = OwnsCharacter(peer, character) && index >= 0 && index < kAttributes;
    if (ok) {
      ShopCharacter& c = ShopStateOf(static_cast<int32_t>(character));
      ok = c.fullStars >= price;
      if (ok) c.fullStars = static_cast<uint16_t>(c.fullStars - price);
    }
    Log("level-up of character %u attribute %d: %s", character, index, ok ? "done" : "refused");
    if (ok)
      Send(link, kLevelUpOk, Body().Zeros(4).Put<uint32_t>(character).Put<int16_t>(index).Put<uint16_t>(price).bytes);
    else
      Send(link, kLevelUpError, Body().Zeros(4).Put<uint32_t>(character).Put<int16_t>(index).bytes);
    return true;
  }
  if (id == 0x8029) {
    std::u16string name;
    for (size_t i = 0; i < kNameChars && 4 + 2 * i + 1 < length; ++i) {
      const char16_t c = static_cast<char16_t>(yb::LoadLE<uint16_t>(body + 4 + 2 * i));
      if (!c) break;
      name.push_back(c);
    }
    bool taken = false;
    for (const auto& [character, values] : m_scenario.characterValues)
      taken = taken || values.name == yb::Utf16ToUtf8(name);
    Log("name check of \"%s\": %s", yb::Utf16ToUtf8(name).c_str(), taken ? "taken" : "free");
    Send(link, kNameCheckResult, Body().Zeros(4).Text64(name).Put<uint8_t>(taken ? 1 : 0).bytes);
    return true;
  }
  if (id == 0x802f) {
    if (length < 12) {
      Log("self comment of %u bytes dropped", length);
      return true;
    }
    const uint32_t character = yb::LoadLE<uint32_t>(body + 4);
    size_t bytes = body[8];
    if (bytes > kCommentBytesMax) bytes = kCommentBytesMax;
    if (bytes > length - 12) bytes = length - 12;
    if (!OwnsCharacter(peer, character)) {
      Log("self comment for character %u of another account ignored", character);
      return true;
    }
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes; i += 2) text.push_back(static_cast<char16_t>(yb::LoadLE<uint16_t>(body + 12 + i)));
    m_comments[static_cast<int32_t>(character)] = text;
    Log("self comment of character %u: %zu characters", character, text.size());
    return true;
  }
  return false;
}
