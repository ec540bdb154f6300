#pragma once
// The report module in the host: its start and end, the report file types,
// the registration with the plug-in host interface, the report tool bars,
// the command handlers and the recorder step every handler ends with.
#include <hosa/records.h>
#include <windows.h>

class CFrameWnd;
class CPropertyPage;
class CZylToolBar;

extern "C" {

// The version the module's language resources must have.
DWORD RequiredResourceDllVersion(void);
// Hands the host the module record for merging the module's commands and
// menus; the host's answer.
LRESULT OnUpdateConfiguration(LPARAM unused);

}  // extern "C"

// ---- start and end ----
// The base library's version check as the module finds it by name.
typedef BOOL (*REPCHECKDLLVERSIONPROC)(DWORD, DWORD, HINSTANCE, DWORD, DWORD);
// The base library's check, looked up in the loaded "zylbase.dll" and kept
// after the first lookup; null when the library or the function is missing.
REPCHECKDLLVERSIONPROC repFindCheckDllVersion();
// Starts the module for `instance` with the version check given (null: the
// check is missing). TRUE when it started; a start that fails has already
// run the module's end.
BOOL repStartModule(HINSTANCE instance, REPCHECKDLLVERSIONPROC checkDllVersion);
void repEndModule();
HINSTANCE repGetModuleHandle();
// The module's language resource library.
HINSTANCE repGetResourceHandle();
// Makes the report's document template and adds it to the application's
// list, once: when the host makes the document templates, after its
// document manager exists. TRUE when the module has its template.
BOOL repAddDocTemplate();
// The identifier of the registered message "ZylReportOpenMessage".
UINT repGetOpenMessage();

// ---- file types ----
constexpr WORD kReportDocumentType = 211, kReportTemplateType = 212, kAllReportFilesType = 213,
               kDocumentContainerType = 214, kTemplateContainerType = 241;
BOOL repRegisterFileTypes();
BOOL repRegisterFileType(WORD type, UINT stringId);
BOOL repUnregisterFileTypes();
// What the base library holds of a registered type; null when it is not
// registered or the base library's lookup is missing.
const void* repGetFileTypeInfo(WORD type, DWORD flags);
DWORD CALLBACK repOpenFileOfType(LPCSTR path, WORD unused1, DWORD unused2);

// ---- host events ----
BOOL repJoinHostHooks();
BOOL repLeaveHostHooks();
// The number of host events the module has joined.
int repJoinedHostHooks();
LRESULT CALLBACK repOnStringRequest(tagHOSASTRREQ* request);
// Makes the module's page of an option sheet of that kind (2 the host's
// options, 7 the send sheet), owned by the module from then on; null when
// the module has none for it.
typedef CPropertyPage* (*REPOPTIONPAGEMAKER)(DWORD sheetKind);
// Replaces the maker of the option pages (null: the module's own); the
// previous one.
REPOPTIONPAGEMAKER repSetOptionPageMaker(REPOPTIONPAGEMAKER maker);

// ---- tool bars and the recorder ----
// Creates a report tool bar in the main frame; 1, or 0 after an error.
int repCreateReportBar(LPCSTR title, UINT id, BOOL visible, UINT menuId, UINT helpId);
DWORD repOnReportBarNotify(DWORD code, CZylToolBar* bar, DWORD argument);
// Marks the command as recorded while the macro recorder records.
void repMarkCommandRecorded(const tagHOSACMD* command, LRESULT result);

// ---- command handlers ----
BOOL repIsExecutingPrintCommand();
BOOL repHasQueuedRecords();
LRESULT CALLBACK repCmdNewOrOpen(tagHOSACMD* command);
LRESULT CALLBACK repCmdDeleteReportFile(tagHOSACMD* command);
LRESULT CALLBACK repCmdBar(tagHOSACMD* command);
LRESULT CALLBACK repCmdGotoPage(tagHOSACMD* command);
LRESULT CALLBACK repCmdAppendPage(tagHOSACMD* command);
LRESULT CALLBACK repCmdDeletePage(tagHOSACMD* command);
// Insert Image into Frame: offered while a report is open.
LRESULT CALLBACK repCmdInsertFrameImage(tagHOSACMD* command);
LRESULT CALLBACK repCmdLoadRecordTemplate(tagHOSACMD* command);
// Set Text: offered while a report is open.
LRESULT CALLBACK repCmdSetText(tagHOSACMD* command);
LRESULT CALLBACK repCmdUndoRedo(tagHOSACMD* command);
LRESULT CALLBACK repCmdSetTableCell(tagHOSACMD* command);
LRESULT CALLBACK repCmdInsertTableFromSheet(tagHOSACMD* command);
// Choose Table Sheet: offered for one selected table while a spreadsheet is open.
LRESULT CALLBACK repCmdChooseTableSheet(tagHOSACMD* command);
// Insert Diagram and Insert Graph: offered while a report is open.
LRESULT CALLBACK repCmdInsertDiagram(tagHOSACMD* command);
LRESULT CALLBACK repCmdInsertGraph(tagHOSACMD* command);
// Choose Diagram (1622) and Choose Graph (1624) for the selected component.
LRESULT CALLBACK repCmdChooseDiagram(tagHOSACMD* command);
LRESULT CALLBACK repCmdChooseGraph(tagHOSACMD* command);
LRESULT CALLBACK repCmdMoveSelection(tagHOSACMD* command);
LRESULT CALLBACK repCmdRefreshAutoText(tagHOSACMD* command);
// The select tool (1536) and the insert tools (1562 to 1570, 1597, 1598, 1600).
LRESULT CALLBACK repCmdSelectTool(tagHOSACMD* command);
LRESULT CALLBACK repCmdTool(tagHOSACMD* command);
// Rotating (1541-1545), lining up (1546-1551), stacking (1552-1555),
// grouping (1556, 1557), fitting a frame (1615) and clearing (1616).
LRESULT CALLBACK repCmdRotate(tagHOSACMD* command);
LRESULT CALLBACK repCmdAlign(tagHOSACMD* command);
LRESULT CALLBACK repCmdOrder(tagHOSACMD* command);
LRESULT CALLBACK repCmdGroup(tagHOSACMD* command);
LRESULT CALLBACK repCmdFitFrame(tagHOSACMD* command);
LRESULT CALLBACK repCmdClearContents(tagHOSACMD* command);
// The component properties (1571).
LRESULT CALLBACK repCmdComponentProperties(tagHOSACMD* command);
// The insert tools of records, fields, auto texts and detail zooms and
// the pan tool (1576, 1511, 1584, 1599, 1601); record queue and component
// templates (1581, 1582, 1618); page templates (1579, 1580, 1590, 1596,
// 1620); spacing and sizing the selection (1591-1595).
LRESULT CALLBACK repCmdInsertTool(tagHOSACMD* command);
LRESULT CALLBACK repCmdRecordTemplate(tagHOSACMD* command);
LRESULT CALLBACK repCmdPageTemplate(tagHOSACMD* command);
LRESULT CALLBACK repCmdLayout(tagHOSACMD* command);
// Export as RTF (1516).
LRESULT CALLBACK repCmdExportRtf(tagHOSACMD* command);
