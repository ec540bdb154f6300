// Resource ids of the core's tests.
#pragma once

#define IDB_SMALL4 1001
#define IDB_LARGE4 1011
#define IDB_SMALL3 1002
#define IDB_SMALL2 1003
#define IDB_FALLBACK_SMALL 120
#define IDB_FALLBACK_LARGE 1120
#define IDM_BITMAPMENU 600
