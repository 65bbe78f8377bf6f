#pragma once
// Named parameters of an object, in the engine's manner: one dictionary per
// class name, created on the first request and kept for the process; each
// parameter name is bound to a command object that converts a value text
// into one field of whatever object it is handed, and back.
#include <map>
#include <string>
#include <vector>

class CParameterObject;

// One parameter's converter. Stateless; the dictionary holds a pointer to a
// static instance and never frees it.
class CParamCommand {
 public:
  virtual void Set(CParameterObject& target, const std::string& value) const = 0;
  virtual std::string Get(const CParameterObject& target) const = 0;

 protected:
  ~CParamCommand() = default;
};

struct SParameterDef {
  std::string name;
  std::string description;
  int type = 0;  // the declared type code; kept, never used to convert
};

class CParamDictionary {
 public:
  void Add(const SParameterDef& def, const CParamCommand* command);
  const CParamCommand* Find(const std::string& name) const;
  const std::vector<SParameterDef>& Definitions() const { return m_defs; }

 private:
  std::vector<SParameterDef> m_defs;
  std::map<std::string, const CParamCommand*> m_commands;
};

class CParameterObject {
 public:
  CParameterObject() = default;
  virtual ~CParameterObject() = default;
  CParameterObject(const CParameterObject&) = default;
  CParameterObject& operator=(const CParameterObject&) = default;

  // Binds this object to the dictionary of `className`; true when this call
  // created it (it is then empty).
  bool CreateParamDictionary(const char* className);
  CParamDictionary* GetParamDictionary() const { return m_dict; }
  void AddParameter(const SParameterDef& def, const CParamCommand* command);
  // Runs the bound command's set on this object; false for an unknown name.
  bool SetParameter(const std::string& name, const std::string& value);

 private:
  CParamDictionary* m_dict = nullptr;
};
