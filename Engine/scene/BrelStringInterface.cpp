/*
 * Keeps one dictionary per class name and routes text reads and writes to the command registered
 * under each name. An object must call createParamDictionary first; until then setting returns
 * false, getting gives empty text and copying does nothing.
 */
#include "Engine/scene/BrelStringInterface.h"

#include <memory>

// Adding a name twice lists it twice, but the later command replaces the earlier one.
void BrelParamDictionary::addParameter(const BrelParameter& p, BrelParamCommand* cmd) {
  params_.push_back(p);
  commands_[p.name] = cmd;
}

BrelParamCommand* BrelParamDictionary::getParamCommand(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : it->second;
}

namespace {
// Objects hold raw pointers to these dictionaries, so entries must stay in the map while such
// objects are in use.
std::map<BrelString, std::unique_ptr<BrelParamDictionary>, BrelStringLess>& Dictionaries() {
  static std::map<BrelString, std::unique_ptr<BrelParamDictionary>, BrelStringLess> d;
  return d;
}
}  // namespace

bool BrelStringInterface::createParamDictionary(const BrelString& className) {
  auto& all = Dictionaries();
  auto it = all.find(className);
  if (it != all.end()) {
    dict_ = it->second.get();
    return false;
  }
  auto d = std::make_unique<BrelParamDictionary>();
  dict_ = d.get();
  all.emplace(className, std::move(d));
  return true;
}

bool BrelStringInterface::SetParameter(const BrelString& name, const BrelString& value) {
  if (!dict_) return false;
  BrelParamCommand* c = dict_->getParamCommand(name);
  if (!c) return false;
  c->doSet(this, value);
  return true;
}

BrelString BrelStringInterface::GetParameter(const BrelString& name) const {
  if (!dict_) return BrelString();
  const BrelParamCommand* c = dict_->getParamCommand(name);
  return c ? c->doGet(this) : BrelString();
}

void BrelStringInterface::CopyParameters(BrelStringInterface* dest) const {
  // Sharing a dictionary means both objects were set up under the same class name, so its commands
  // suit either one.
  if (!dict_ || !dest || dest->dict_ != dict_) return;
  for (const BrelParameter& p : dict_->getParameters()) {
    BrelParamCommand* c = dict_->getParamCommand(p.name);
    // Values travel as text, so a copy is only as exact as what doGet writes.
    if (c) c->doSet(dest, c->doGet(this));
  }
}
