#pragma once
// The assertion reporter. Installing it makes failed engine assertions go
// to the console log instead of ending the process silently.

void InstallAssertHandler();
bool IsAssertHandlerInstalled();
// Reports one failed assertion (expression, file, line) through the log.
void ReportAssertion(const char* expression, const char* file, int line);
