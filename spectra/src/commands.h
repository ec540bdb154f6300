#pragma once
// The command handlers of the module's command table. Each receives the
// host's command record: with HOSACMD_QUERYSTATE it answers the state
// (1 enabled, 2 disabled, plus 4 checked or 8 unchecked), otherwise it runs.
#include <windows.h>

struct tagHOSACMD;

LRESULT vurCmdInformation(tagHOSACMD* command);         // 7516
LRESULT vurCmdSpectrumToSheet(tagHOSACMD* command);     // 7522
LRESULT vurCmdSheetToSpectrum(tagHOSACMD* command);     // 7546
LRESULT vurCmdOneOperand(tagHOSACMD* command, int code);  // 7547, 7548, 7557 to 7560
LRESULT vurCmdFile(tagHOSACMD* command);                // 7574
BOOL vurOneOperand(int code);

// Processing commands: two spectra, the Fourier transform, the smoothing
// family, the deconvolution and the export to a diagram.
LRESULT vurCmdArithmetic(tagHOSACMD* command, int op);  // 7531 to 7536
LRESULT vurCmdJoin(tagHOSACMD* command);                // 7554
BOOL vurArithmetic(int op);
BOOL vurJoinSpectra();
void vurMeanVariance(const double* values, DWORD n, double* mean, double* variance);
LRESULT vurCmdFourierTransform(tagHOSACMD* command);    // 7542
BOOL vurFourierTransform();
LRESULT vurCmdSmooth(tagHOSACMD* command, WORD method);  // methods 1 to 10
LRESULT vurRankFilter(tagHOSACMD* command);             // 7549
INT_PTR vurSmoothDialog(WORD method);
BOOL vurSmooth(WORD method);
double vurFilterWidthX(WORD method, WORD k);
LRESULT vurCmdAutoDeconvolution(tagHOSACMD* command);   // 7579
BOOL vurAutoDeconvolution();
LRESULT vurCmdExportToDiagram(tagHOSACMD* command);     // 7555
LRESULT vurCmdZeroLoss(tagHOSACMD* command);            // 7523
LRESULT vurShiftX(tagHOSACMD* command);                 // 7553
LRESULT vurCalibrateTwoPoints(tagHOSACMD* command);     // 7524
LRESULT vurLinearCorrection(tagHOSACMD* command);       // 7525
LRESULT vurNormalize(tagHOSACMD* command);              // 7556
LRESULT vurCmdDeconvolution(tagHOSACMD* command);       // 7541
LRESULT vurCmdEdgeStripping(tagHOSACMD* command);       // 7519
// Graphs from images: profiles of kind 1 rows, 2 columns, 3 lines,
// 4 rectangles averaged across their width (7568 to 7571) and the
// grey-value histogram (7583).
LRESULT vurProfile(tagHOSACMD* command, int kind);
LRESULT vurHistogram(tagHOSACMD* command);
// The measuring tools, modes 1 to 8 (7562 to 7567, 7520, 7580).
LRESULT vurMeasure(tagHOSACMD* command, DWORD mode);
struct tagSPCMEASURE;
// Writes the cells of the record's row: while point A (first) or B moves
// (live), or the whole row.
void vurMeasureWrite(tagSPCMEASURE* record, DWORD live, DWORD first);
BOOL vurExportToDiagram();
// The y range of a diagram of values from smallest to largest, widened
// outward to whole ticks.
void vurDiagramRange(double smallest, double largest, double* low, double* high);

// Module start and end.
DWORD vurModuleInit(HINSTANCE instance);
void vurModuleExit();

// The module shell: the workspace toggle (7582), the host's requests for
// command texts and labels, and the hooks the module joins.
LRESULT vurCmdToggleWorkspace(tagHOSACMD* command);
struct tagHOSASTRREQ;
LRESULT CALLBACK vurCommandCallback(tagHOSASTRREQ* request);
// The text of a command request (14001); with `onlyOverrides` only when a
// text other than the row's applies. 1 when a text was written.
DWORD vurCommandText(tagHOSASTRREQ* request, DWORD onlyOverrides);
// The label of a command request (14002), possibly naming another command
// as the one that runs. 1 when a label was written.
DWORD vurCommandLabel(tagHOSASTRREQ* request);
// Registers the macro function group "Spectra.dlx". 1.
DWORD vurRegisterMacroGroup();
// Joins the hooks of the module's start (14005, 14006, 14019, 14014);
// FALSE when one cannot be joined. The rest are joined at 14006.
BOOL vurJoinHooks();
void vurLeaveHooks();
// The module's file types with the host (once, at the templates' creation).
BOOL vurRegisterFileTypes();
