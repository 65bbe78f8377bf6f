/*
 * Supplies effects without reading any file: LoadFile answers null for every name, while MakeEmpty
 * counts the request and returns an object whose root node bears the effect's name. One manager,
 * built on first use, serves all callers.
 */
#include "Engine/scene/BrelEffect.h"

BrelEffect::BrelEffect(const BrelString& name, const BrelString& group)
    : BrelResource(BrelResourceKind::Effect, name, group), root_(std::make_unique<BrelNode>(name)) {}

BrelEffect::~BrelEffect() = default;

BrelEffectManager& BrelEffectManager::GetSingleton() {
  static BrelEffectManager m;
  return m;
}

BrelSharedPtr<BrelEffect> BrelEffectManager::LoadFile(const BrelString&, const BrelString&, const BrelString&) {
  return nullptr;  // effects carry no data headless: a named object below
}

BrelSharedPtr<BrelEffect> BrelEffectManager::MakeEmpty(const BrelString& name, const BrelString& group) {
  BrelResourceStats::CountEmpty(BrelResourceKind::Effect);
  return std::make_shared<BrelEffect>(name, group);
}
