/*
 * Keeps one parameter dictionary per class name and uses it to write text values into objects.
 * CreateParamDictionary must come before AddParameter; its true result marks the moment to add the
 * definitions, since later objects of that class share the same dictionary.
 */
#include "data/ParameterDictionary.h"

#include <memory>

namespace {
std::map<std::string, std::unique_ptr<CParamDictionary>>& Dictionaries() {
  static std::map<std::string, std::unique_ptr<CParamDictionary>> dicts;
  return dicts;
}
}  // namespace

void CParamDictionary::Add(const SParameterDef& def, const CParamCommand* command) {
  m_defs.push_back(def);
  // Adding a name again replaces its command, while the definition list keeps both entries.
  m_commands[def.name] = command;
}

const CParamCommand* CParamDictionary::Find(const std::string& name) const {
  auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

bool CParameterObject::CreateParamDictionary(const char* className) {
  auto& dicts = Dictionaries();
  std::string key = className ? className : "";
  auto it = dicts.find(key);
  if (it != dicts.end()) {
    m_dict = it->second.get();
    return false;
  }
  auto dict = std::make_unique<CParamDictionary>();
  // The dictionary lives on the heap, so this pointer stays valid when ownership moves into the
  // map.
  m_dict = dict.get();
  dicts.emplace(key, std::move(dict));
  return true;
}

void CParameterObject::AddParameter(const SParameterDef& def, const CParamCommand* command) {
  if (m_dict && command) m_dict->Add(def, command);
}

bool CParameterObject::SetParameter(const std::string& name, const std::string& value) {
  const CParamCommand* cmd = m_dict ? m_dict->Find(name) : nullptr;
  if (!cmd) return false;
  cmd->Set(*this, value);
  return true;
}
