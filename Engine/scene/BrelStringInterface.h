#pragma once
// Named parameters of an object, set and read as text. A class registers
// its parameters once in a dictionary shared by every object of that class
// name; each parameter is bound to a command object that knows how to set
// and get one field of a target object.
#include <map>
#include <vector>

#include "Engine/scene/BrelString.h"

class BrelStringInterface;

// The command of one parameter: set converts the text into the target's
// field, get turns the field into text. Command instances are not owned by
// the dictionary (they are usually static objects).
class BrelParamCommand {
 public:
  virtual void doSet(BrelStringInterface* target, const BrelString& value) = 0;
  virtual BrelString doGet(const BrelStringInterface* target) const = 0;

 protected:
  ~BrelParamCommand() = default;
};

class BrelParameter {
 public:
  BrelParameter(const BrelString& name, const BrelString& description, int type)
      : name(name), description(description), type(type) {}
  BrelString name;
  BrelString description;
  int type = 0;
};

class BrelParamDictionary {
 public:
  void addParameter(const BrelParameter& p, BrelParamCommand* cmd);
  const std::vector<BrelParameter>& getParameters() const { return params_; }
  BrelParamCommand* getParamCommand(std::string_view name) const;

 private:
  std::vector<BrelParameter> params_;
  std::map<BrelString, BrelParamCommand*, BrelStringLess> commands_;
};

class BrelStringInterface {
 public:
  BrelStringInterface() = default;
  virtual ~BrelStringInterface() = default;

  // Uses the dictionary of `className`; true when this call created it (it
  // is then empty and the caller registers the parameters).
  bool createParamDictionary(const BrelString& className);
  BrelParamDictionary* getParamDictionary() const { return dict_; }
  // false when there is no dictionary or the name is not in it.
  bool SetParameter(const BrelString& name, const BrelString& value);
  // Empty text when there is no such parameter.
  BrelString GetParameter(const BrelString& name) const;
  // Copies every parameter of this object into `dest` (same dictionary).
  virtual void CopyParameters(BrelStringInterface* dest) const;

 private:
  BrelParamDictionary* dict_ = nullptr;
};
