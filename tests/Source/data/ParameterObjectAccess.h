#pragma once
// A parameter read back through its dictionary's command: the program only
// sets parameters (from the setting files), the tests check what they hold.
#include <string>

#include "data/ParameterDictionary.h"

struct CParameterObjectTestAccess {
  static bool GetParameter(const CParameterObject& o, const std::string& name, std::string& value) {
    const CParamDictionary* dict = o.GetParamDictionary();
    const CParamCommand* cmd = dict ? dict->Find(name) : nullptr;
    if (!cmd) return false;
    value = cmd->Get(o);
    return true;
  }
};
