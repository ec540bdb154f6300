#pragma once
// Leak checking in test programs and in the programs they start: the caches
// that libraries keep for the life of the process are listed in the one
// suppressions file of the tree.
#define ORVTEST_LEAK_OPTIONS "suppressions=" ORVANTIX_SOURCE_DIR "/scripts/lsan.supp:print_suppressions=0"
