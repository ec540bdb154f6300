// Resource ids of the host program.
#pragma once

#define IDR_MAINFRAME 1  // the host's menu bar and short-cut keys
#define IDR_DIAGRAM 2     // the diagram document type's string

// Commands of the host's own.
#define ID_TOOLS_OPTIONS 32770       // the Options sheet
#define ID_DIAGRAM_PROPERTIES 32771  // the active diagram's properties
#define ID_FILE_TWAIN_SELECT 32772   // File > Select Source (TWAIN)
#define ID_FILE_TWAIN_ACQUIRE 32773  // File > Acquire (TWAIN)
#define ID_FILE_MOVIE 32790          // a movie of the selected images (imgWriteAVI)
#define ID_DIAGRAM_ARRANGE 32791     // the active diagram arranged anew

// The Process menu: thresholds and filters of the displayed image.
#define ID_PROCESS_THRESHOLD 32800
#define ID_PROCESS_AUTO_THRESHOLD 32801
#define ID_PROCESS_COLOUR_THRESHOLD 32802
#define ID_PROCESS_RANK_FILTER 32803
#define ID_PROCESS_SIGMA_FILTER 32804
#define ID_PROCESS_DCE_FILTER 32805
#define ID_PROCESS_SEPARATOR 32806
#define ID_PROCESS_SEPARATION_LINES 32807
#define ID_PROCESS_GAMMA 32808

// Image > Change Color Depth (the image utility library's dialog).
#define ID_IMAGE_COLOR_DEPTH 32840
// Image > Row Display (the image utility library's row display window).
#define ID_IMAGE_ROW_DISPLAY 32841
// Image > Adjust: the image utility library's adjustment dialogs.
#define ID_IMAGE_ADJUST_CURVES 32842
#define ID_IMAGE_ADJUST_HSI 32843
#define ID_IMAGE_ADJUST_INTENSITY 32844
#define ID_IMAGE_ADJUST_RGB 32845
// Process: the image utility library's filter dialogs.
#define ID_PROCESS_APPLY_FILTERS 32846
#define ID_PROCESS_GAUSSIAN_BLUR 32847
#define ID_PROCESS_REMOVE_SPIKES 32848
// Image > Add Particles, Fill Shape, Crop to Shape, Shape Mask: the image
// utility library's particle dialog and shape functions.
#define ID_IMAGE_ADD_PARTICLES 32857
#define ID_IMAGE_FILL_SHAPE 32858
#define ID_IMAGE_CROP_TO_SHAPE 32859
#define ID_IMAGE_SHAPE_MASK 32860
#define ID_IMAGE_SELECT_SHAPE 32861
#define ID_IMAGE_INVERT_SHAPE 32862
#define ID_IMAGE_COPY_SHAPE_PIXELS 32867
#define ID_IMAGE_CROP_SHAPE 32868
#define ID_IMAGE_DEFINE_BORDER 32869
#define ID_IMAGE_DELETE_SHAPE 32853
// Help > Curve Editor Test (the image utility library's curve control test dialog).
#define ID_HELP_CURVE_EDITOR_TEST 32849
// Image: the image utility library's rotation, shear and Mirror/Rotate dialogs.
#define ID_IMAGE_ROTATE 32854
#define ID_IMAGE_SHEAR 32855
#define ID_IMAGE_MIRROR_ROTATE 32856
// Image > Transform Image (the image utility library's affine transformation
// dialog).
#define ID_IMAGE_TRANSFORM 32852
// Image: the image utility library's New Image dialog, palette editor,
// colour selection and palette file loading.
#define ID_IMAGE_NEW_IMAGE 32863
#define ID_IMAGE_EDIT_PALETTE 32864
#define ID_IMAGE_SELECT_COLOUR 32865
#define ID_IMAGE_LOAD_PALETTE 32866
// Image > Resize and Image > Zoom Image (the image utility library's resizing).
#define ID_IMAGE_RESIZE 32850
#define ID_IMAGE_ZOOM_IMAGE 32851
// Image > Geometry: copies of the displayed image fitted to the focused view.
#define ID_IMAGE_COPY_FITTED_TO_VIEW 32870
#define ID_IMAGE_COPY_FITTED_TO_CLIPBOARD 32871
// Measure > Place Result Sheet: the measurement result sheets' placing.
#define ID_MEASURE_PLACE_RESULT_SHEET 32890
// Measure > Ellipse Fit and Fibre Thread Lengths (the image utility
// library's measurements).
#define ID_MEASURE_ELLIPSE_FIT 32880
#define ID_MEASURE_THREAD_LENGTHS 32881

// The menus of the menu bar, and the submenus that the modules' menus of
// those ids fill (the image manager's mask and operand menus).
#define IDM_FILE 30001
#define IDM_EDIT 30002
#define IDM_VIEW 30003
#define IDM_IMAGE 30004
#define IDM_PROCESS 30005
#define IDM_MEASURE 30006
#define IDM_DATABASE 30007
#define IDM_SPECTRUM 30008
#define IDM_WINDOW 30009
#define IDM_REPORT 104  // the report module's menu (its menu record names this id)
#define IDM_HELP 30010
#define IDM_SPECTRUM_ARITHMETIC 30011
#define IDM_SPECTRUM_SMOOTHING 30012
#define IDM_SPECTRUM_PROCESSING 30013
#define IDM_SPECTRUM_CALIBRATION 30014
#define IDM_SPECTRUM_MEASURE 30015
#define IDM_SPECTRUM_LABELS 30029
#define IDM_IMAGE_MASK 20008
#define IDM_IMAGE_OPERANDS 19999
#define IDM_IMAGE_ADJUST 30016
#define IDM_IMAGE_GEOMETRY 30017
#define IDM_IMAGE_SHAPES 30018
#define IDM_IMAGE_STACK 30019
#define IDM_IMAGE_ALIGNMENT 30020
#define IDM_DATABASE_VIEWS 30021
#define IDM_DATABASE_GOTO 30022
#define IDM_DATABASE_INSERT 30023
#define IDM_DATABASE_RECORD_ENTRY 30024
#define IDM_DATABASE_FILTER 30025
#define IDM_DATABASE_SETTINGS 30027
#define IDM_DATABASE_DOCUMENTS 30026
#define IDM_SPECTRUM_VIEW 30028

// Button bitmaps: the small set, and the large set at its id + 10000.
#define IDB_BAR_GENERAL 120    // the fallback set: image 21 stands in for a missing one
#define IDB_BAR_FILE 21315
#define IDB_BAR_VIEW 21216
#define IDB_BAR_BACK 0x52DB    // the top-most command while the mode is on (image 25)
#define IDB_BAR_HIDE 0x5325    // and while it is off (image 1)
#define IDB_LARGE_OFFSET 10000

// The host's bars and commands.
#define IDW_MAIN_BAR 7210
#define IDW_TOPMOST_BAR 7212
#define ID_VIEW_FULLSCREEN 128
#define ID_VIEW_TOPMOST 129
#define ID_HOST_TOPMOST 4097   // the window's own always-on-top switch ("TopMost")

// Strings: the commands' texts, the bars' titles.
#define IDS_FULLSCREEN 4200
#define IDS_TOPMOST 4201
#define IDS_HOST_TOPMOST 4202
#define IDS_FILE_MOVIE 4203
#define IDS_MAIN_BAR 4210
#define IDS_TOPMOST_BAR 4212

// DICOM: the query/retrieve dialog and the send of a file (File menu)
#define ID_FILE_DICOM_QUERY 4110
#define ID_FILE_DICOM_SEND 4111
#define IDS_DICOM_QUERY 4220
#define IDS_DICOM_SEND 4221

// Sending the files of chosen windows by mail (File menu)
#define ID_FILE_SEND 4112
#define IDS_FILE_SEND 4225

// Texts of the commands of the Process, File and Edit menus.
#define IDS_TWAIN_SELECT 4222
#define IDS_TWAIN_ACQUIRE 4223
#define IDS_DIAGRAM_ARRANGE 4224
#define IDS_PROCESS_THRESHOLD 4230
#define IDS_PROCESS_AUTO_THRESHOLD 4231
#define IDS_PROCESS_COLOUR_THRESHOLD 4232
#define IDS_PROCESS_RANK_FILTER 4233
#define IDS_PROCESS_SIGMA_FILTER 4234
#define IDS_PROCESS_DCE_FILTER 4235
#define IDS_PROCESS_SEPARATOR 4236
#define IDS_PROCESS_SEPARATION_LINES 4237
#define IDS_PROCESS_GAMMA 4238
#define IDS_IMAGE_COLOR_DEPTH 4239
#define IDS_IMAGE_ROW_DISPLAY 4250
#define IDS_PROCESS_APPLY_FILTERS 4256
#define IDS_PROCESS_GAUSSIAN_BLUR 4347
#define IDS_IMAGE_ADJUST_CURVES 4342
#define IDS_HELP_CURVE_EDITOR_TEST 4269
#define IDS_PROCESS_REMOVE_SPIKES 4257
#define IDS_IMAGE_ADJUST_HSI 4252
#define IDS_IMAGE_ADJUST_INTENSITY 4253
#define IDS_IMAGE_ADJUST_RGB 4254
#define IDS_IMAGE_ROTATE 4354
#define IDS_IMAGE_SHEAR 4355
#define IDS_IMAGE_MIRROR_ROTATE 4356
#define IDS_IMAGE_TRANSFORM 4385
#define IDS_IMAGE_NEW_IMAGE 4363
#define IDS_IMAGE_EDIT_PALETTE 4364
#define IDS_IMAGE_SELECT_COLOUR 4365
#define IDS_IMAGE_LOAD_PALETTE 4366
#define IDS_IMAGE_RESIZE 4270
#define IDS_IMAGE_ZOOM_IMAGE 4271
#define IDS_IMAGE_COPY_FITTED_TO_VIEW 4870
#define IDS_IMAGE_COPY_FITTED_TO_CLIPBOARD 4871
#define IDS_MEASURE_PLACE_RESULT_SHEET 4890
#define IDS_IMAGE_ADD_PARTICLES 4857
#define IDS_IMAGE_FILL_SHAPE 4858
#define IDS_IMAGE_CROP_TO_SHAPE 4859
#define IDS_IMAGE_SHAPE_MASK 4860
#define IDS_IMAGE_SELECT_SHAPE 4861
#define IDS_IMAGE_INVERT_SHAPE 4862
#define IDS_IMAGE_COPY_SHAPE_PIXELS 4867
#define IDS_IMAGE_CROP_SHAPE 4868
#define IDS_IMAGE_DEFINE_BORDER 4869
#define IDS_IMAGE_DELETE_SHAPE 4853
#define IDS_MEASURE_ELLIPSE_FIT 4880
#define IDS_MEASURE_THREAD_LENGTHS 4881

// Measure > Geometric Measurement.
#define ID_MEASURE_GEOMETRIC 32882
#define IDS_MEASURE_GEOMETRIC 4882

// Measure > Profile Measurement.
#define ID_MEASURE_PROFILE 32883
#define IDS_MEASURE_PROFILE 4883

// Image > Load Multi Frame Image (the group of image sequences).
#define ID_IMAGE_LOAD_MULTI_FRAME 32901
#define IDS_IMAGE_LOAD_MULTI_FRAME 4901

// File > Open: the filter's lines of the host's own
#define IDS_OPEN_ALL_SUPPORTED 4240
#define IDS_OPEN_WORKSPACES 4241
#define IDS_OPEN_IMAGE_DATABASES 4242
#define IDS_OPEN_ALL_FILES 4243

// Image > Save Sequence: the selected images, or the frames of the stack
// in Src, written as an image sequence through the save-sequence dialog.
#define ID_IMAGE_SAVE_SEQUENCE 32900
#define IDS_IMAGE_SAVE_SEQUENCE 4900

// Image > Stack > Visualize 3D: projections and slices of the stack in Src
// (and Src 2) in the "Visualize 3D Image" sheet; OK copies the view into
// Dest.
#define ID_IMAGE_VISUALIZE_3D 32920
#define IDS_IMAGE_VISUALIZE_3D 4920

// Image > Stack: blending and stereo images of the image manager's
// operands.
#define ID_IMAGE_STACK_BLEND 32923
#define IDS_IMAGE_STACK_BLEND 4923
#define ID_IMAGE_STACK_BLEND_SERIES 32924
#define IDS_IMAGE_STACK_BLEND_SERIES 4924
#define ID_IMAGE_STACK_STEREO 32925
#define IDS_IMAGE_STACK_STEREO 4925
#define ID_IMAGE_STACK_SHAKE_STEREO 32926
#define IDS_IMAGE_STACK_SHAKE_STEREO 4926

// Image > Stack > Resize 3D: the stack in Src resized along X, Y and Z into
// Dest through the "Resize" dialog.
#define ID_IMAGE_RESIZE_3D 32922
#define IDS_IMAGE_RESIZE_3D 4922

// Image > Stack > Z Positions: the Z positions and unit of the stack in Src.
#define ID_IMAGE_STACK_Z_POSITIONS 32921
#define IDS_IMAGE_STACK_Z_POSITIONS 4921

// Image > Alignment > Search Pattern: a region of Src searched in a region
// of Src 2 after the "Search Pattern Options" dialog; matches drawn.
#define ID_IMAGE_ALIGNMENT_SEARCH_PATTERN 32930
#define IDS_IMAGE_ALIGNMENT_SEARCH_PATTERN 4930
// Image > Alignment > Align Images: Src aligned to Src 2 by point pairs
// through the "Align Images" dialog; OK puts the result into Dest.
#define ID_IMAGE_ALIGN_IMAGES 32931
#define IDS_IMAGE_ALIGN_IMAGES 4931
// Image > Alignment > Trace Object: a round object followed through a
// series of numbered image files.
#define ID_IMAGE_TRACE_OBJECT 32932
#define IDS_IMAGE_TRACE_OBJECT 4932
// File > Send Files...: what the files are sent as, the target extension
// of each file group with one.
#define IDD_SEND_FILES 300
#define IDC_SEND_IMAGES 1000
#define IDC_SEND_TABLES 1002
#define IDC_SEND_DIAGRAMS 1003
#define IDC_SEND_SPECTRA 1004
#define IDC_SEND_DOCUMENTS 1005
// The send options sheet of the libraries (the formats they send in).
#define IDC_SEND_OPTIONS 1006
