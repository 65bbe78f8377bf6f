#pragma once
// NetMessageBody: the payload buffer inside every CNetMessage. It is the
// library's CNetBuffer (same fields, same growth rule: (length + n) +
// 2 x capacity, borrowed data never freed); the name is kept for the code
// that speaks of message bodies.
#include "net/transport/NetBuffer.h"

using NetMessageBody = CNetBuffer;
