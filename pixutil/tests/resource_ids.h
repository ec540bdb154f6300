#pragma once
// Ids of the tests' own resources.
#define IDS_TEST_STEP 100
#define IDS_TEST_BUTTON 101
#define IDS_TEST_CAPTION 102
#define IDS_TEST_HEADING 103
#define IDS_TEST_MISSING 199
#define IDR_TEST_INFO 300
#define IDR_TEST_TIFF 301
#define RT_TEST_INFO 4800
