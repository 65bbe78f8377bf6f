#pragma once
// Event mailboxes: first-in first-out queues of user events, e.g. the game
// frames the network posts to the game system. Posting may come from any
// thread; peeking and deleting belong to the mailbox's owner.
#include "Engine/app/BrelEvent.h"

// A new mailbox of the given type (the system uses 2); returns its id
// (0 or more), or -1 when no more can be made (at most 1024 at once).
int BREL_ApplyEventMailbox(int type);
// Queues a user event: kind BREL_EVT_USER with userType, userId, intValue,
// ptr1, ptr2 as given. False for an unknown id or a full mailbox (at most
// 1,048,576 waiting events).
bool BREL_PostUserEventToMailboxS(int mailbox, int userType, int userId, int intValue, void* ptr1, void* ptr2);
// The oldest waiting event, or null when none waits or the id is unknown.
// The pointer stays valid until that event is deleted or the mailbox freed.
BREL_UEvent* BREL_PeekMailboxEvent(int mailbox);
// Removes the oldest event; false when none waits.
bool BREL_DelMailboxEvent(int mailbox);
// Frees the mailbox and drops its events; false for an unknown id.
bool BREL_FreeEventMailbox(int mailbox);
// Number of waiting events (0 for an unknown id).
int BREL_GetMailboxEventCount(int mailbox);
