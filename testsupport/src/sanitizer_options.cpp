// Leak checking in test programs run on their own (not only under
// scripts/test): the caches that libraries keep for the life of the process
// are listed in the one suppressions file of the tree.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" ORVANTIX_SOURCE_DIR "/scripts/lsan.supp:print_suppressions=0";
}
