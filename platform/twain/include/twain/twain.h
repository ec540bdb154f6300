/*
 * Gives applications, the manager and sources one shared vocabulary of records, constants and
 * entry point types; nothing here runs. A call is a triplet of data group, argument type and
 * message, and the triplet decides which record the untyped data pointer refers to. The returned
 * TWRC_ code tells the outcome, and after TWRC_FAILURE a further DAT_STATUS call fetches the TWCC_
 * reason. Both sides are built separately and share these records in memory, so field order,
 * widths and packing have to stay exactly as they are.
 */
#pragma once
// TWAIN 1.x as the published standard defines it: the records, constants and
// entry points an application and a data source exchange through the source
// manager, laid out for 64-bit Linux: records packed to two bytes, TW_UINT32
// and TW_INT32 32 bits wide, handles and memory references pointer-sized.
#include <cstdint>

#pragma pack(push, 2)

extern "C" {

// Each size leaves room for a terminating NUL. Code that bounds a copy or a scan with sizeof
// relies on these being true arrays.
typedef char TW_STR32[34];
typedef char TW_STR64[66];
typedef char TW_STR128[130];
typedef char TW_STR255[256];
typedef int8_t TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
// 16 bits wide, unlike the 32-bit Win32 BOOL and the C++ bool, so a pointer to one of those cannot
// stand in for it.
typedef uint16_t TW_BOOL;
typedef void* TW_HANDLE;
typedef void* TW_MEMREF;

// ---- records ------------------------------------------------------------
typedef struct {
    // The value is Whole + Frac / 65536, with the fraction always added. 2.5 is Whole 2, Frac
    // 32768, while -1.25 is Whole -2, Frac 49152.
    TW_INT16 Whole;
    TW_UINT16 Frac;
} TW_FIX32, *pTW_FIX32;

// The edges are measured in the unit currently set through ICAP_UNITS.
typedef struct {
    TW_FIX32 Left;
    TW_FIX32 Top;
    TW_FIX32 Right;
    TW_FIX32 Bottom;
} TW_FRAME, *pTW_FRAME;

typedef struct {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
} TW_VERSION, *pTW_VERSION;

typedef struct {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    // Two-byte packing puts this field at offset 50, right after ProtocolMinor. Default alignment
    // would move it to 52 and shift every name behind it.
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
} TW_IDENTITY, *pTW_IDENTITY;

typedef struct {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    TW_HANDLE hParent;
} TW_USERINTERFACE, *pTW_USERINTERFACE;

typedef struct {
    TW_UINT16 Cap;
    // One of the TWON_ values; it decides how the memory behind hContainer is to be read.
    TW_UINT16 ConType;
    TW_HANDLE hContainer;
} TW_CAPABILITY, *pTW_CAPABILITY;

typedef struct {
    TW_UINT16 ItemType;
    // Takes 32 bits even when ItemType names a smaller type. Packed, it sits at offset 2 and the
    // record is 6 bytes long.
    TW_UINT32 Item;
} TW_ONEVALUE, *pTW_ONEVALUE;

typedef struct {
    TW_MEMREF pEvent;
    // Filled in by the source while it handles MSG_PROCESSEVENT: MSG_NULL, or a notice such as
    // MSG_XFERREADY.
    TW_UINT16 TWMessage;
} TW_EVENT, *pTW_EVENT;

typedef struct {
    // Images still waiting; zero after MSG_ENDXFER means that none are left.
    TW_UINT16 Count;
    TW_UINT32 Reserved;
} TW_PENDINGXFERS, *pTW_PENDINGXFERS;

typedef struct {
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
} TW_STATUS, *pTW_STATUS;

typedef struct {
    TW_STR255 FileName;
    TW_UINT16 Format;
    TW_INT16 VRefNum;
} TW_SETUPFILEXFER, *pTW_SETUPFILEXFER;

typedef struct {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;
    TW_INT16 SamplesPerPixel;
    // Only the first SamplesPerPixel entries count. A 24-bit RGB image has SamplesPerPixel 3,
    // entries 8, 8, 8 and BitsPerPixel 24.
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
} TW_IMAGEINFO, *pTW_IMAGEINFO;

// The source reports these limits in bytes, and the application allocates its transfer buffer
// within them.
typedef struct {
    TW_UINT32 MinBufSize;
    TW_UINT32 MaxBufSize;
    TW_UINT32 Preferred;
} TW_SETUPMEMXFER, *pTW_SETUPMEMXFER;

typedef struct {
    // Combines one TWMF_ owner flag with TWMF_POINTER or TWMF_HANDLE, which tells whether TheMem
    // is an address or a handle.
    TW_UINT32 Flags;
    TW_UINT32 Length;
    TW_MEMREF TheMem;
} TW_MEMORY, *pTW_MEMORY;

typedef struct {
    TW_UINT16 Compression;
    // The distance between row starts, padding included, so it can exceed what Columns and the
    // pixel depth require.
    TW_UINT32 BytesPerRow;
    TW_UINT32 Columns;
    TW_UINT32 Rows;
    TW_UINT32 XOffset;
    TW_UINT32 YOffset;
    // The part of the buffer that holds image data, as opposed to Memory.Length, which is its
    // capacity.
    TW_UINT32 BytesWritten;
    TW_MEMORY Memory;
} TW_IMAGEMEMXFER, *pTW_IMAGEMEMXFER;

typedef struct {
    TW_UINT8 Index;
    TW_UINT8 Channel1;
    TW_UINT8 Channel2;
    TW_UINT8 Channel3;
} TW_ELEMENT8, *pTW_ELEMENT8;

typedef struct {
    // How many leading entries of Colors are in use; the array itself is always 256 long.
    TW_UINT16 NumColors;
    TW_UINT16 PaletteType;
    TW_ELEMENT8 Colors[256];
} TW_PALETTE8, *pTW_PALETTE8;

// ---- entry points -----------------------------------------------------------
// The source manager's entry (exported as "DSM_Entry") and a source's
// (exported as "DS_Entry"). The manager passes the origin on to the source.
typedef TW_UINT16 (*DSMENTRYPROC)(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group,
                                  TW_UINT16 argumentType, TW_UINT16 message, TW_MEMREF data);
// Has no destination, because the library being called is itself the destination.
typedef TW_UINT16 (*DSENTRYPROC)(pTW_IDENTITY origin, TW_UINT32 group, TW_UINT16 argumentType,
                                 TW_UINT16 message, TW_MEMREF data);

}  // extern "C"

#pragma pack(pop)

// ---- constants ---------------------------------------------------------------
// Data groups.
#define DG_CONTROL 0x0001UL
// Groups are single bits, so SupportedGroups can hold several: control and image together are 3.
#define DG_IMAGE 0x0002UL

// Data argument types.
#define DAT_NULL 0x0000
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_SETUPFILEXFER 0x0007
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGELAYOUT 0x0102
#define DAT_IMAGEMEMXFER 0x0103
#define DAT_IMAGENATIVEXFER 0x0104
#define DAT_IMAGEFILEXFER 0x0105
#define DAT_PALETTE8 0x010A

// Messages.
#define MSG_NULL 0x0000
#define MSG_GET 0x0001
#define MSG_GETCURRENT 0x0002
#define MSG_GETDEFAULT 0x0003
#define MSG_GETFIRST 0x0004
#define MSG_GETNEXT 0x0005
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
// These three travel from the source to the application, whereas the other messages are requests
// made of a source or the manager.
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
#define MSG_CLOSEDSOK 0x0103
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_USERSELECT 0x0403
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701

// Return codes.
#define TWRC_SUCCESS 0
#define TWRC_FAILURE 1
// Codes from here on are neither plain success nor failure, so a test against TWRC_SUCCESS alone
// lumps them in with errors.
#define TWRC_CHECKSTATUS 2
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
#define TWRC_NOTDSEVENT 5
#define TWRC_XFERDONE 6
#define TWRC_ENDOFLIST 7

// Condition codes (DAT_STATUS).
#define TWCC_SUCCESS 0
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_MAXCONNECTIONS 4
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
#define TWCC_BADDEST 12

// Containers and item types.
#define TWON_ARRAY 3
#define TWON_ENUMERATION 4
#define TWON_ONEVALUE 5
#define TWON_RANGE 6
#define TWON_DONTCARE16 0xFFFF

#define TWTY_INT8 0x0000
#define TWTY_INT16 0x0001
#define TWTY_INT32 0x0002
#define TWTY_UINT8 0x0003
#define TWTY_UINT16 0x0004
#define TWTY_UINT32 0x0005
#define TWTY_BOOL 0x0006
#define TWTY_FIX32 0x0007
#define TWTY_FRAME 0x0008
#define TWTY_STR32 0x0009
#define TWTY_STR64 0x000A
#define TWTY_STR128 0x000B
#define TWTY_STR255 0x000C

// Capabilities.
#define CAP_XFERCOUNT 0x0001
#define ICAP_COMPRESSION 0x0100
#define ICAP_PIXELTYPE 0x0101
#define ICAP_UNITS 0x0102
#define ICAP_XFERMECH 0x0103
#define CAP_FEEDERENABLED 0x1002
#define CAP_FEEDERLOADED 0x1003
#define CAP_AUTOFEED 0x1007
#define ICAP_PIXELFLAVOR 0x111F
#define ICAP_PLANARCHUNKY 0x1120
#define ICAP_XRESOLUTION 0x1118
#define ICAP_YRESOLUTION 0x1119
#define ICAP_BITDEPTH 0x112B

// Capability values.
#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2
#define TWPT_PALETTE 3
#define TWUN_INCHES 0
#define TWUN_CENTIMETERS 1
#define TWUN_PIXELS 5
#define TWSX_NATIVE 0
#define TWSX_FILE 1
#define TWSX_MEMORY 2
// Says what a zero pixel means: darkest for chocolate, lightest for vanilla. Mixing them up
// inverts the image.
#define TWPF_CHOCOLATE 0
#define TWPF_VANILLA 1
#define TWPC_CHUNKY 0
#define TWPC_PLANAR 1
#define TWCP_NONE 0
#define TWFF_TIFF 0
#define TWPA_RGB 0
#define TWPA_GRAY 1

// Memory transfer flags.
#define TWMF_APPOWNS 0x0001
#define TWMF_DSMOWNS 0x0002
#define TWMF_DSOWNS 0x0004
#define TWMF_POINTER 0x0008
#define TWMF_HANDLE 0x0010

// Languages and countries of TW_VERSION used here.
#define TWLG_ENGLISH 2
#define TWLG_USA 13
#define TWCY_USA 1
