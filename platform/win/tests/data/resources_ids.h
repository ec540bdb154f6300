/* Ids of the resource test script; a C header, so declarations are ignored. */
#define IDD_ABOUT 104
#define IDD_EXTENDED 105
#define IDC_NAME 1001
#define IDM_MAIN 200
#define IDM_EXTENDED 201
#define IDM_FILE_OPEN 40001
#define IDS_FIRST 1
#define IDS_UNITS (IDS_FIRST + 2)
#define TEXT_RESOURCE_TYPE 4712

struct NotForScripts {
    int ignored;
};
