// The received messages behind the login, connection-loss and character
// handlers, decoded by the transport: payload in, handler arguments out, and
// a body one byte short dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/net/client/MOGClientSampleRecorder.h"
#include "net/transport/MessageEmit.h"

namespace {

using gmtest::Bytes;

// One message and the text the recorder should hold after it. Set minimal only on a row with a
// payload: that row is sent again without its last byte, and an empty vector has no last byte to
// cut.
struct Row {
  uint16_t id;
  Bytes payload;
  std::string expected;
  bool minimal;
};

// Writes each field little-endian into a zeroed body. Widths pair with fields by position and fall
// back to 4, so {{4, 9}, {8, 0xFF}} with size 9 and widths {4, 1} gives 00 00 00 00 09 00 00 00
// ff. Offset plus width must stay within size.
Bytes Le(std::initializer_list<std::pair<size_t, uint32_t>> fields, size_t size, std::initializer_list<size_t> widths) {
  Bytes b(size, 0);
  auto w = widths.begin();
  for (auto [at, v] : fields) {
    const size_t n = w != widths.end() ? *w++ : 4;
    for (size_t i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  return b;
}

void Deliver(gmtest::Recorder& c, uint16_t id, const Bytes& payload) {
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  // A fatal assertion leaves only this helper, so the calling test goes on to its own checks.
  ASSERT_NE(cb, nullptr) << std::hex << id;
  Bytes copy(payload);
  // Views are printed relative to this copy. It dies on return, so they have to be turned into
  // text while the callback runs, which Record does.
  c.base = copy.data();
  cb(copy.empty() ? nullptr : copy.data(), static_cast<uint32_t>(copy.size()), nullptr, nullptr, 0);
}

TEST(LoginAndCharacterMessages, PayloadFieldsBecomeHandlerArguments) {
  const std::vector<Row> rows = {
      {0x2046, Le({{0, 3600}}, 4, {4}), "OnMSG_BREL_F2C_LOGINONLINETIME(3600)", true},
      {0x2046, Le({{0, 0xFFFFFFFF}}, 4, {4}), "OnMSG_BREL_F2C_LOGINONLINETIME(-1)", true},
      {0x2042, Le({{0, 0xFFFE}}, 2, {2}), "OnMSG_BREL_F2C_WAITSTART(-2)", true},
      {0x2043, Le({{0, 12}}, 2, {2}), "OnMSG_BREL_F2C_WAITCOUNTUPDATE(12)", true},
      {0x2009, {}, "OnMSG_BREL_F2C_LOGINOK()", false},
      {0x2001, {}, "OnLoginError(0)", false},
      {0x2005, {}, "OnLoginError(0)", false},
      {0x2002, {}, "OnLoginError(1)", false},
      {0x2007, {}, "OnLoginError(1)", false},
      {0x2006, {}, "OnLoginError(2)", false},
      {0x2027, {}, "OnLoginError(4)", false},
      {0x2028, {}, "OnLoginError(5)", false},
      {0x2008, {}, "OnLoginError(6)", false},
      {0x2037, {}, "OnLoginError(7)", false},
      {0x2044, {}, "OnLoginError(8)", false},
      {0x2024, {}, "OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT()", false},
      {0x2025, {}, "OnMSG_BREL_F2C_LOBBY_ERROR_EXIT()", false},
      {0x203e, {}, "OnMSG_BREL_S2C_MSG_GM_KICK()", false},
      {0x3026, Le({{4, 9}}, 8, {4}), "OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(9)", true},
      {0x3027, Le({{4, 9}}, 8, {4}), "OnMSG_BREL_DB2F2C_DELETECHARACTER_OK(9)", true},
      {0x3028, Le({{4, 9}}, 8, {4}), "OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(9)", true},
      {0x3029, Le({{4, 0xFD}}, 5, {1}), "OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR(-3)", true},
      {0x302a, Le({{4, 9}, {8, 0xFF}}, 9, {4, 1}), "OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR(9,-1)", true},
      {0x302b, Le({{4, 9}, {8, 2}}, 9, {4, 1}), "OnMSG_BREL_DB2F2C_SELECTCHARACTER_ERROR(9,2)", true},
  };
  gmtest::Recorder c;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.id << " " << row.expected);
    // Starting each row empty makes the one-element comparison prove that exactly one handler ran.
    c.calls.clear();
    Deliver(c, row.id, row.payload);
    EXPECT_EQ(c.calls, std::vector<std::string>{row.expected});
    if (row.minimal) {
      c.calls.clear();
      // With one byte missing, the message must reach no handler at all.
      Deliver(c, row.id, Bytes(row.payload.begin(), row.payload.end() - 1));
      EXPECT_TRUE(c.calls.empty());
    }
  }
}

TEST(LoginAndCharacterMessages, AccountAndCharacterRecords) {
  gmtest::Recorder c;
  // Eight leading bytes, then a 28-byte record, which prints as "@8+28". The value at offset 4
  // becomes the last argument.
  Bytes account(8 + 28, 0);
  account[4] = 1;
  Deliver(c, 0x3021, account);
  // The record starts at 16. The field at 12 lies before it in the payload but is passed after it.
  Bytes character(16 + 1096, 0);
  character[4] = 7;
  character[8] = 2;
  character[12] = 1;
  Deliver(c, 0x3022, character);
  ASSERT_EQ(c.calls.size(), 2u);
  EXPECT_EQ(c.calls[0], "OnMSG_BREL_DB2X_ACCOUNTDATA(@8+28,1)");
  EXPECT_EQ(c.calls[1], "OnMSG_BREL_DB2X_CHARACTERDATA(7,2,@16+1096,1)");
}

}  // namespace
