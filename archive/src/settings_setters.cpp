// The setters and re-reads of the archive's settings that its settings
// dialog uses.
#include "settings.h"
#include "util.h"

namespace arc_settings_setters {

// 0xFFFF stands for "keep", so it can't be stored as a value of its own. With 75 cached, 0xFFFF
// writes 75 and 80 writes 80.
WORD orCached(WORD value, WORD cached) { return value == 0xFFFF ? cached : value; }

}  // namespace arc_settings_setters

// This setter and the two after it do not add a missing column. The write fails instead and the
// cache stays.
bool CArcDbSettings::SetColumn3681(WORD value) {
    return Store<WORD>(3681, arc_settings_setters::orCached(value, fileType_), false, &fileType_);
}

bool CArcDbSettings::SetColumn3682(WORD value) {
    return Store<WORD>(3682, arc_settings_setters::orCached(value, fileSubType_), false, &fileSubType_);
}

bool CArcDbSettings::SetColumn3683(WORD value) {
    return Store<WORD>(3683, arc_settings_setters::orCached(value, quality_), false, &quality_);
}

// The switch setters do add their column when the archive lacks it. The 1 or 0 is an int, matching
// the int member that Store updates.
bool CArcDbSettings::SetColumn3687(WORD value) { return Store(3687, value ? 1 : 0, true, &nameByFormat_); }

bool CArcDbSettings::SetColumn3691(WORD value) { return Store(3691, value ? 1 : 0, true, &switch3691_); }

bool CArcDbSettings::SetNameBecomesTitle(bool on) { return Store(3685, on ? 1 : 0, true, &nameBecomesTitle_); }
bool CArcDbSettings::SetColumn3693(WORD value) { return Store(3693, value ? 1 : 0, true, &switch3693_); }

void CArcDbSettings::RereadVolumeSize() {
    // A missing column gives 0, not the 600 the member starts with.
    if (Open()) volumeSize_ = ReadLong(3686, 0, false);
}

void CArcDbSettings::RereadNaming() {
    if (!Open()) return;
    nameByFormat_ = ReadLong(3687, 0, false);
    nameFormat_ = ReadText(3688, "%n %i", false);
    nameBecomesTitle_ = ReadLong(3685, 0, false);
    // The two switches fall back to their cached values here, while Load falls back to the user's
    // profile.
    switch3691_ = ReadLong(3691, switch3691_, false);
    switch3693_ = ReadLong(3693, switch3693_, false);
}

void CArcDbSettings::RereadLimit() {
    if (!Open()) return;
    // A missing mode reads as 0 and a missing limit as 1, the same defaults as in Load.
    limitMode_ = static_cast<WORD>(ReadLong(3689, 0, false));
    recordLimit_ = static_cast<WORD>(ReadLong(3690, 1, false));
}

void CArcDbSettings::RereadImageDirectory() {
    // A failed read is reported and keeps the cached directory.
    if (Open()) imageDirectory_ = ReadText(3684, imageDirectory_, true);
}

bool CArcDbSettings::Requery() {
    if (!Open()) return false;
    // Moving to the first record makes the single row current again after the requery. The cached
    // members do not change here, so call the reread methods afterwards to pick up new values.
    if (dbRequery(recordset_) == 0 && dbMoveFirst(recordset_) == 0) return true;
    arcUtil().ReportDbError();
    return false;
}
