// Resource ids of the host program.
#pragma once

#define IDR_MAINFRAME 1  // the host's menu bar and short-cut keys
