// The four match packet kinds ("SP", "GP", "DP", "RD") and the room-command
// frame bundles: the first byte picks the sender and the receiver, the rest
// is the packet. One running three-player match takes every input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "net/lockstep/MatchComm.h"
#include "net/lockstep/RoomCommandStream.h"

namespace {

struct SilentHost : IMatchCommHost, IMatchChannelHandler {
  void SendMatchData(const uint8_t*, uint32_t, int) override {}
  void SendMatchDataTo(uint32_t, const uint8_t*, uint32_t) override {}
  void OnSceneUpdate() override {}
  uint32_t GetLocalPlayerId() override { return 100; }
  uint32_t GetLocalIndex(uint32_t) override { return 0; }
  void OnReceive(int, const uint8_t*, uint8_t) override {}
};

struct NullRoomHost : IRoomCommandHost {
  void SendRoomData(const uint8_t*, uint32_t) override {}
};

struct Match {
  SilentHost host;
  CMatchComm comm;
  NullRoomHost roomHost;
  CRoomCommandStream stream{&roomHost};
  Match() {
    const int32_t ids[3] = {100, 101, 102};
    comm.SetManualTick(true);
    comm.SetSettingFile("no-such-T_Setting.ini");
    comm.Init(nullptr, &host);
    comm.SetPlayers(3, ids);
    comm.RegisterChannel(26, &host);
    comm.Start(0, 0);
    const uint8_t start[7] = {4, 0, 1, 0, 0, 0, 0};
    stream.OnRoomUserData(start, 7);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static Match* match = new Match();  // kept for the whole run, like a match
  if (size == 0) return 0;
  std::vector<uint8_t> packet(data + 1, data + size);
  if (data[0] & 0x80) {
    match->stream.OnRoomUserData(packet.data(), static_cast<uint32_t>(packet.size()));
    match->stream.CountReceivedFrames();
    match->stream.DispatchFrameCommands();
  } else {
    match->comm.OnMatchPacket(packet.data(), static_cast<uint32_t>(packet.size()), 100 + data[0] % 4, 0);
    match->comm.Tick();
    match->comm.Update();
  }
  return 0;
}
