/*
 * Tells real missions from the default record, which is built on first use so that initialisers in
 * other source files can already read it.
 */
#include "data/MissionInfo.h"

const char kNullMissionName[] = "NULLMISSION";

bool SMissionInfo::NameDiffers(SMissionInfo other) const { return BrelString::Cmp(Name, other.Name) != 0; }

bool SMissionInfo::IsNullMission() const { return Name == kNullMissionName; }

const SMissionInfo& NullMissionInfoRecord() {
  static const SMissionInfo record = [] {
    SMissionInfo r;
    r.MissionID = 1;
    r.Name = kNullMissionName;
    return r;
  }();
  return record;
}
