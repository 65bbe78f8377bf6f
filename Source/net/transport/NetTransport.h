#pragma once
// The network transport at a glance (include the headers you use):
//
//   Client side
//     CNetConnection (NetConnection.h) - GetNetConnection(); SetServerAddress,
//       Connect, Send, Poll once per frame, GetState/ResetState, Close;
//       OpenUdp/SendUdp/CloseUdp for match traffic.
//     CNetMessage (NetMessage.h) - build an outgoing message: id, Append.
//     CNetSocketLink (NetSocketLink.h) - the link a TCP callback gets; answer
//       with QueueMessage; RestartSequenceAfterFlush for the port hand-over.
//
//   Receiving
//     QZK::TcpMessageEmitAutoInit / UdpMessageEmitAutoInit (MessageEmit.h) -
//       register a receive callback for a message id.
//     CNetBodyReader (NetBodyReader.h) - read every received body through it.
//     BrelClientHandlers, BrelClientMessageInit (BrelClientHandlers.h) - the
//       library's decoded messages; BrelMessageIds.h - their ids.
//     NetInflate (NetPacker.h) - inflate a zlib stream of a message body.
//
//   Server side (test servers, tools)
//     CSelectSocketManager (SelectSocketManager.h) or TcpServerSock
//       (TcpServerSock.h), CNetListenSocket (NetListenSocket.h) - listen,
//       get accepted links as events; NetPollAll() (NetConnection.h) polls
//       every manager and flushes every link.
//
//   Framing, buffers: NetPacker.h (packages, checksum, scrambling, results),
//   NetBuffer.h (CNetBuffer), NetMessageBody.h, DataQue.h (DataBox, DataQue).
//   Diagnostics and the fatal exit: NetDebug.h.
#include "net/transport/NetConnection.h"
#include "net/transport/NetMessage.h"
#include "net/transport/NetSocketLink.h"
