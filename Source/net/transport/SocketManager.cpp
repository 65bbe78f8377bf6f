/*
 * Holds the process's current socket manager and the mode last asked for, builds the manager that
 * fits the mode and hands it out. Both are plain globals without a lock.
 */
#include "net/transport/SocketManager.h"

#include "net/transport/ClientSocketManager.h"
#include "net/transport/SelectSocketManager.h"
#include "net/transport/TcpServerSock.h"

namespace {
int g_mode = 0;
CSocketManager* g_current = nullptr;
}  // namespace

CSocketManager* CreateSocketManager(int mode, int flag) {
  g_mode = mode;
  if (mode == kNetManagerServer) {
    // The platform check of the server managers (an NT-family system) always
    // holds here.
    if (flag)
      g_current = new CSelectSocketManager();
    else
      g_current = new TcpServerSock();
  } else if (mode == kNetManagerClient) {
    // An existing client manager is kept, with its open sockets, when client mode is asked for
    // again.
    if (!dynamic_cast<CClientSocketManager*>(g_current)) g_current = new CClientSocketManager();
  }
  return g_current;
}

CSocketManager* GetSocketManager() { return g_current; }

int GetSocketManagerMode() { return g_mode; }

void DestroySocketManager() {
  // Cleared before the delete, so GetSocketManager returns null while the destructor closes
  // sockets.
  CSocketManager* m = g_current;
  g_current = nullptr;
  delete m;
}
