/*
 * Parses a text buffer into a temporary element list and passes that to one of the set's readers,
 * returning true only if both steps succeed.
 */
#pragma once
// Mission files from text in memory: the program reads them from disk only.
#include <cstddef>
#include <string>

#include "Engine/app/BrelXml.h"
#include "game/EventScript.h"
#include "mode/MissionProcess.h"

struct CMissionProcessSetTestAccess {
  static bool ParseProcesses(CMissionProcessSet& set, const char* data, size_t size, const std::string& source) {
    BREL_CXmlElemList doc;
    // On a failed parse && skips the reader, so set stays as it was.
    return scripttext::ParseBuffer(data, size, source, doc, "mission file") && set.ReadProcesses(doc, source);
  }
  static bool ParseCompleteness(CMissionProcessSet& set, const char* data, size_t size, const std::string& source) {
    // Local to the call, so text given to both helpers is parsed twice.
    BREL_CXmlElemList doc;
    return scripttext::ParseBuffer(data, size, source, doc, "mission file") && set.ReadCompleteness(doc, source);
  }
};
