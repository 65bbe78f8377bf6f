#pragma once
// The crash reporter: Install puts a handler on the fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) that writes a crash report file and then
// lets the signal end the process as it would have. Nothing is sent
// anywhere: the recipient and subject are only written into the report.
//
// The report goes to the folder given to Install (null: the working
// directory at Install time, which start-up has made the installation
// folder), named "crash_<pid>_<unix seconds>.txt". It holds the subject,
// the recipient, the signal number and name, and a stack trace.
#include <string>

namespace yb {
namespace CrashReporter {

// Install (application name, version text, flags, report folder, recipient,
// subject) returns a handle, null when a handler could not be installed. A
// second Install while one is active returns null.
void* Install(const char* appName, const char* version, int flags, const char* reportFolder, const char* recipient,
              const char* subject);
// Restores the previous handlers; false for a handle that is not the
// active one.
bool Uninstall(void* handle);
// The report path prefix in use ("" when not installed).
std::string ReportFolder();

}  // namespace CrashReporter
}  // namespace yb
