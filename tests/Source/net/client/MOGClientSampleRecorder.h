/*
 * Replaces the game client in tests and turns what it does into data that can be compared. Handler
 * calls end in Record, which picks a Format overload for each argument and appends one line to
 * calls, while outgoing messages pass through QueueRequest and are copied into sent. Both lists
 * grow in call order until a test clears them. A test sets base before it delivers a payload,
 * since views are printed as offsets from it at the moment of the call.
 */
#pragma once
// A game-level client for tests: every request it would queue and every
// handler operation it reaches are recorded as text, e.g.
// "OnMSG_VORA_S2C_SENDMAIL_OK(7,1234)". Record views are written as
// "@offset+size" relative to the payload the test handed in (Base), empty
// views as "null", texts in quotes.
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Platform/TextConvert.h"
#include "net/client/MOGClientSample.h"

namespace gmtest {

using Bytes = std::vector<uint8_t>;

// Handlers generated by the macros below only record, so the base version of those does not run.
// Operations that are not overridden, such as the room messages, keep their real behaviour and
// show up through the hooks they call.
class Recorder : public MOGClientSample {
 public:
  // Holds its own copy of the body, so a test can read it after the queued message is gone.
  struct Sent {
    uint16_t id;
    Bytes body;
  };
  std::vector<Sent> sent;
  std::vector<std::string> calls;
  const uint8_t* base = nullptr;  // the payload of the message under test
  bool live = false;              // requests also go to the real connection

// Parameters and arguments come as parenthesised lists, so their commas do not split the macro
// call and "forward_as_tuple args" expands to a complete call. The override keyword turns a
// signature that differs from the base into a compile error.
#define GMTEST_RECORD(name, params, args) \
  void name params override { Record(#name, std::forward_as_tuple args); }
  YB_GAME_MESSAGE_HANDLERS(GMTEST_RECORD)
  YB_GAME_CLIENT_HOOKS(GMTEST_RECORD)
#undef GMTEST_RECORD

  // The base messages of the login, connection-loss and character handlers.
#define GMTEST_BASE(X)                                                                                      \
  X(OnMSG_BREL_F2C_LOGINONLINETIME, (int32_t s), (s))                                                     \
  X(OnMSG_BREL_F2C_LOGINOK, (), ())                                                                       \
  X(OnLoginError, (int code), (static_cast<int32_t>(code)))                                               \
  X(OnMSG_BREL_F2C_WAITSTART, (int16_t p), (p))                                                           \
  X(OnMSG_BREL_F2C_WAITCOUNTUPDATE, (int16_t p), (p))                                                     \
  X(OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT, (), ())                                                             \
  X(OnMSG_BREL_F2C_LOBBY_ERROR_EXIT, (), ())                                                              \
  X(OnMSG_BREL_S2C_MSG_GM_KICK, (), ())                                                                   \
  X(OnMSG_BREL_CT2F2C_TWICEKICK, (), ())                                                                  \
  X(OnMSG_BREL_DB2F2C_CREATECHARACTER_OK, (uint32_t v), (v))                                              \
  X(OnMSG_BREL_DB2F2C_DELETECHARACTER_OK, (uint32_t v), (v))                                              \
  X(OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK, (uint32_t v), (v))                                              \
  X(OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR, (int8_t c), (c))                                             \
  X(OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR, (uint32_t a, int8_t b), (a, b))                              \
  X(OnMSG_BREL_DB2F2C_SELECTCHARACTER_ERROR, (uint32_t a, int8_t b), (a, b))                              \
  X(OnMSG_BREL_DB2X_ACCOUNTDATA, (CNetBytes r, uint32_t v), (r, v))                                       \
  X(OnMSG_BREL_DB2X_CHARACTERDATA, (uint32_t a, uint16_t b, CNetBytes d, uint32_t c), (a, b, d, c))
#define GMTEST_RECORD_BASE(name, params, args) \
  void name params override { Record(#name, std::forward_as_tuple args); }
  GMTEST_BASE(GMTEST_RECORD_BASE)
#undef GMTEST_RECORD_BASE
#undef GMTEST_BASE

  // The level table is stored by the base; record the call as well.
  void OnMSG_BREL_S2C_VUGELIST(uint16_t count, const int32_t* values) override {
    std::string s = "OnMSG_BREL_S2C_VUGELIST(" + std::to_string(count);
    for (uint16_t i = 0; i < count; ++i) s += "," + std::to_string(values[i]);
    calls.push_back(s + ")");
    // Recorded first and forwarded second, so the OnLevelTableLoaded hook that the base calls
    // appears after this line in calls.
    MOGClientSample::OnMSG_BREL_S2C_VUGELIST(count, values);
  }

  std::string Format(uint32_t v) const { return std::to_string(v); }
  std::string Format(int32_t v) const { return std::to_string(v); }
  std::string Format(uint16_t v) const { return std::to_string(v); }
  std::string Format(int16_t v) const { return std::to_string(v); }
  std::string Format(uint8_t v) const { return std::to_string(v); }
  std::string Format(int8_t v) const { return std::to_string(v); }
  // A pointer type without an overload of its own would convert to bool and print "true", so new
  // pointer arguments need their own Format.
  std::string Format(bool v) const { return v ? "true" : "false"; }
  std::string Format(double v) const {
    char b[64];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  std::string Format(const CNetBytes& v) const {
    if (v.Empty()) return "null";
    // A view 8 bytes past base with size 28 prints "@8+28". Without a base, or with data before
    // it, only the size is given.
    if (base && v.data >= base)
      return "@" + std::to_string(v.data - base) + "+" + std::to_string(v.size);
    return "bytes+" + std::to_string(v.size);
  }
  std::string Format(const char16_t* v) const {
    // Null prints without quotes and an empty text prints as two quotes, so tests can tell them
    // apart.
    if (!v) return "null";
    return "\"" + yb::Utf16ToUtf8(std::u16string(v)) + "\"";
  }
  std::string Format(const char* v) const { return v ? "\"" + std::string(v) + "\"" : "null"; }
  std::string Format(const uint8_t* v) const { return v ? "ptr" : "null"; }
  std::string Format(const SInventoryItem& v) const {
    return "item#" + std::to_string(v.GetObjectId()) + "/" + std::to_string(v.m_setAttributes.size());
  }
  std::string Format(const SShopRecord& v) const {
    return "shop#" + std::to_string(v.shopId) + "/" + std::to_string(v.entries.size());
  }

  template <typename... A>
  void Record(const char* name, const std::tuple<A...>& args) {
    std::string s = std::string(name) + "(";
    bool first = true;
    // The comma fold runs from left to right, so arguments keep their order and each one after the
    // first gets a comma. An empty tuple leaves just "name()".
    std::apply(
        [&](const auto&... a) {
          ((s += (first ? "" : ","), s += Format(a), first = false), ...);
        },
        args);
    calls.push_back(s + ")");
  }

 protected:
  void QueueRequest(const CNetMessage& m) override {
    const uint8_t* d = m.data.Data();
    // A message without a body may give a null pointer, which becomes an empty body here instead
    // of a range.
    sent.push_back({m.id, d ? Bytes(d, d + m.data.Size()) : Bytes()});
    // Without live the request ends here, so sender tests need no connection.
    if (live) MOGClientSample::QueueRequest(m);
  }
};

}  // namespace gmtest
