/*
 * Passes the arguments to verinfoMain and returns its exit code.
 */
#include "verinfo.h"

int main(int argc, char** argv) { return verinfoMain(argc, argv); }
