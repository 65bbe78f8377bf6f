// Process entry of the client.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stdout, "yardball: start-up not built yet; stopped before the login step\n");
  return 1;
}
