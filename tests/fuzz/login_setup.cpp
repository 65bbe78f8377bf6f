// What the login step reads from outside: the first byte picks server.cfg
// (the rest is the file, written where the dialog reads it) or the command
// line (the rest is its text, cut at the first zero).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "system/LoginDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  StartupRecord record;
  CLoginDlg dialog(record);
  if (data[0] % 2 == 0) {
    if (!fuzz::WriteFile(CLoginDlg::kServerConfig, data + 1, size - 1)) return 0;
    dialog.LoadServerConfig();
    fuzz::RemoveFile(CLoginDlg::kServerConfig);
  } else {
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    dialog.ParseCommandLine(line.c_str());
  }
  return 0;
}
