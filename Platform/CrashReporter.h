#pragma once
// The crash reporter: Install puts a handler on the fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) that writes a crash report file and then
// hands the signal to the handler that was installed before it (so a
// sanitizer still prints its own report), or, when there was none, lets the
// signal end the process as it would have. Nothing is sent anywhere: the
// recipient and subject are only written into the report.
//
// The report goes to the folder given to Install (null: the working
// directory at Install time, which start-up has made the installation
// folder), named "crash_<pid>_<unix seconds>.txt". It holds the application
// and its version (null: the executable's name and the build's version),
// the subject, the recipient, the signal number and name, and a stack trace.
// Only the first fatal signal writes a report.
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
