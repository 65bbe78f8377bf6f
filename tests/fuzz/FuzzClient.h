#pragma once
// The real game client for the message harnesses: one for the whole run,
// as in the program, with its deferred events drained after every input so
// that the queue stays bounded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/client/GameClient.h"
#include "net/client/NetEventTask.h"
#include "net/transport/ClientSocketManager.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetSocketLink.h"

namespace fuzz {

CGameClient& Client();

// Calls the TCP callback of `id` with an exact-size copy of the body, on a
// link of its own (replies queue there and go with it), then runs the
// client's event task.
void DeliverTcp(uint16_t id, const uint8_t* body, size_t size);
// The same over UDP, from 127.0.0.1.
void DeliverUdp(uint16_t id, const uint8_t* body, size_t size);

}  // namespace fuzz
