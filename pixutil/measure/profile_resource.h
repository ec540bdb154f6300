#pragma once
// Base ids of the profile measurement's texts (language-relative).
#define IDS_PROFILE_NEW_SHEET 580
#define IDS_PROFILE_POSITION 641
