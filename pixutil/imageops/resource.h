#pragma once
// Base ids of the library's texts and dialogs; the language block's offset
// is added on loading (bmpxGetLangResId).
#define IDS_PIX_INFORMATION 509
#define IDS_PIX_OUT_OF_MEMORY 514
#define IDS_PIX_PROTECTED_BUFFER 527
#define IDS_PIX_INVALID_PARAMETERS 652
#define IDS_PIX_GENERAL_EXCEPTION 653
#define IDS_PIX_CONSTRUCTING_PALETTE 225
#define IDS_PIX_APPLYING_PALETTE 226
// The names of the kit filters: this base + the filter id (1 to 18).
#define IDS_PIX_FILTER_NAME_BASE 160
// The colour depth change: its dialog, the texts of its method and
// dithering lists and the input's number of colours.
#define IDD_PIX_COLOR_DEPTH 6
#define IDS_PIX_INPUT_COLOURS 224
#define IDS_PIX_DEPTH_TRUECOLOR 227
#define IDS_PIX_DEPTH_OPTIMIZED 228
#define IDS_PIX_DEPTH_WEB 229
#define IDS_PIX_DEPTH_SYSTEM 230
#define IDS_PIX_DEPTH_GRAY 231
#define IDS_PIX_DITHER_NONE 232
#define IDS_PIX_DITHER_FLOYD_STEINBERG 233
#define IDS_PIX_DITHER_STUCKI 234
#define IDS_PIX_DITHER_BURKES 235
#define IDS_PIX_DITHER_SIERRA 236
#define IDS_PIX_DITHER_STEVENSON_ARCE 237
#define IDS_PIX_DITHER_JARVIS 238
// Filter sequences: the "Apply Filters" dialog, its texts and the title of
// the sequence files' dialog.
#define IDD_PIX_APPLY_FILTERS 9
#define IDS_PIX_FILTER_SEQUENCE_FILES 109
#define IDS_PIX_FILTER_CHANNEL 210
#define IDS_PIX_FILTER_DIRECTION 211
#define IDS_PIX_FILTER_DEPTH 212
#define IDS_PIX_NOISE_ALL 213  // then red, green and blue
#define IDS_PIX_FILTER_VALUE 219
#define IDS_PIX_BAD_FILTER_FILE 531
// The Gaussian blur: its dialog, and the refusal of a destination of
// another size.
#define IDD_PIX_GAUSSIAN_BLUR 53
#define IDS_PIX_DESTINATION_SIZE 690
// The curves adjustment: its dialog and the names of its four curves.
#define IDD_PIX_ADJUST_CURVES 18
#define IDS_PIX_CURVE_INTENSITY 387
#define IDS_PIX_CURVE_RED 388
#define IDS_PIX_CURVE_GREEN 389
#define IDS_PIX_CURVE_BLUE 390
// The curve control test dialog (no language offset: one template for all).
#define IDD_PIX_CURVE_TEST 149
// The "Remove Spikes" dialog.
#define IDD_PIX_REMOVE_SPIKES 47
// The slider adjustments' dialogs.
#define IDD_PIX_ADJUST_HSI 15
#define IDD_PIX_ADJUST_RGB 16
#define IDD_PIX_ADJUST_GIC 17
// Shapes: the "Define Border" dialog (no language offset) and its profile
// names, the fill and crop titles and status texts.
#define IDD_PIX_DEFINE_BORDER 36
#define IDS_PIX_BORDER_LINEAR 530
#define IDS_PIX_BORDER_EXPONENTIAL 532
#define IDS_PIX_BORDER_SINE 534
#define IDS_PIX_BORDER_COSINE 535
#define IDS_PIX_SELECT_SHAPE_COLOR 385
#define IDS_PIX_SELECT_BACKGROUND_STATUS 386
#define IDS_PIX_SELECT_FILL_COLOR 412
#define IDS_PIX_SELECT_BACKGROUND_COLOR 413
// The "Add Particles" dialog, its tool bar's bitmap and its texts.
#define IDD_PIX_ADD_PARTICLES 24
#define IDB_PIX_PARTICLE_TOOLS 128
#define IDS_PIX_TOOL_CIRCLE 352
#define IDS_PIX_TOOL_ELLIPSE 353
#define IDS_PIX_TOOL_RECTANGLE 354
#define IDS_PIX_TOOL_ROTATED_RECTANGLE 355
#define IDS_PIX_TOOL_POLYGON 356
#define IDS_PIX_TOOL_INTERPOLATING_POLYGON 357
#define IDS_PIX_TOOL_FITTING_POLYGON 358
#define IDS_PIX_TOOL_MAGIC_WAND 397
#define IDS_PIX_ADD_SHAPE 407
#define IDS_PIX_TOOL_FREEHAND_POLYGON 409
#define IDS_PIX_TOOL_UNDO 410
#define IDS_PIX_APPEND_PARTICLES 411
#define IDS_PIX_TOOL_FREEHAND_INVERSE 414
#define IDS_PIX_TOOL_ROTATED_SQUARE 444
#define IDS_PIX_TOOL_ROTATED_ELLIPSE 493
// The magic wand: the tool tips of its four modes, the tolerance while
// dragging, the hint of its selection and the bitmap of its mode buttons.
#define IDS_PIX_WAND_HUE 394
#define IDS_PIX_WAND_INTENSITY 396
#define IDS_PIX_WAND_RGB 398
#define IDS_PIX_WAND_HSI 399
#define IDS_PIX_WAND_TOLERANCE 400
#define IDS_PIX_WAND_DRAG_HINT 415
#define IDB_PIX_WAND_MODES 125
// Rotation and shear: the dialog, its switch's labels and its captions.
#define IDD_PIX_ROTATE 10
#define IDS_PIX_SHEAR_HORIZONTAL 220
#define IDS_PIX_ROTATE_ADJUST_SIZE 221
#define IDS_PIX_ROTATE_CAPTION 222
#define IDS_PIX_SHEAR_CAPTION 223
// Re-orientation: the "Mirror/Rotate Image" dialog, its tool tips (445 to
// 452) and its tool bar's button images (no language offset).
#define IDD_PIX_ORIENTATE 30
#define IDS_PIX_ORIENT_MIRROR_VERTICAL 445
#define IDS_PIX_ORIENT_MIRROR_HORIZONTAL 446
#define IDS_PIX_ORIENT_MIRROR_DIAGONAL 447
#define IDS_PIX_ORIENT_MIRROR_ANTIDIAGONAL 448
#define IDS_PIX_ORIENT_ROTATE_RIGHT 449
#define IDS_PIX_ORIENT_ROTATE_180 450
#define IDS_PIX_ORIENT_ROTATE_LEFT 451
#define IDS_PIX_ORIENT_ORIGINAL 452
#define IDB_PIX_ORIENTATION_TOOLS 129
// The affine transformation: the "Transform Image" dialog, its mode, field,
// unit and interpolation names, its messages and the title of the
// transformation files' dialog.
#define IDD_PIX_TRANSFORM_IMAGE 29
#define IDS_PIX_TERMINATE_WITH_ESC 401
#define IDS_PIX_AFFIN_MODE_SHEAR 421    // then rotation, decompression, size, translation
#define IDS_PIX_AFFIN_SHEAR_X 426       // then the other field labels to translation Y (434)
#define IDS_PIX_UNIT_DEGREES 435
#define IDS_PIX_UNIT_FACTOR 436
#define IDS_PIX_UNIT_PIXEL 437
#define IDS_PIX_TRAFO_FILES 438
#define IDS_PIX_DIFFERENT_DIMENSIONS 443
// Colour selection: the palette, grey value and colour dialogs.
#define IDD_PIX_EDIT_PALETTE 12
#define IDD_PIX_GREY_VALUE 14
#define IDD_PIX_SELECT_COLOUR 37
// Palette files: the open dialog's template, the filter texts, the titles
// and the message of a file that cannot be read.
#define IDD_PIX_PALETTE_FILE 21
#define IDS_PIX_PALETTE_PAL 373
#define IDS_PIX_PALETTE_PAL_PATTERN 374
#define IDS_PIX_PALETTE_LUT 375
#define IDS_PIX_PALETTE_LUT_PATTERN 376
#define IDS_PIX_PALETTE_LOAD_TITLE 377
#define IDS_PIX_PALETTE_BOTH 378
#define IDS_PIX_PALETTE_BOTH_PATTERN 379
#define IDS_PIX_PALETTE_SAVE_TITLE 403
#define IDS_PIX_PALETTE_LOAD_ERROR 511
// The "New Image" dialog, its type names and the name of an untitled image.
#define IDD_PIX_NEW_IMAGE 13
#define IDS_PIX_NEW_BINARY 363
#define IDS_PIX_NEW_GREY8 364
#define IDS_PIX_NEW_PALETTE8 365
#define IDS_PIX_NEW_GREY16 367
#define IDS_PIX_NEW_RGB 368
#define IDS_PIX_NEW_UNTITLED 380
#define IDS_PIX_NEW_PALETTE16 404
// Resizing: the "Resize" dialog with the texts of its interpolation list,
// and the "Zoom image" dialog.
#define IDD_PIX_RESIZE 25
#define IDD_PIX_ZOOM_IMAGE 8
#define IDS_PIX_INTERPOLATION_NONE 416
#define IDS_PIX_INTERPOLATION_BILINEAR 417
#define IDS_PIX_INTERPOLATION_BICUBIC 418
// Image sequences: the save-sequence panel under the file dialog, the
// "Define Zoom" dialog, the names and patterns of the sequence file types
// (kMfhFileTypes) and the texts of the colour modes, 502 (RGB) to 507
// (keep); the panel's sign that the zoom is on carries no language offset.
#define IDD_PIX_SAVE_SEQUENCE 34
#define IDD_PIX_DEFINE_ZOOM 35
#define IDI_PIX_SEQUENCE_ZOOM 148
// Stacks: the 3D "Resize" dialog, the texts of its axes modes and the
// status text while a stack is resized.
#define IDD_PIX_RESIZE_3D 48
#define IDS_PIX_ZOOM3D_INDEPENDENT 654
#define IDS_PIX_ZOOM3D_KEEP_XY 655
#define IDS_PIX_ZOOM3D_HOMOGENEOUS 656
#define IDS_PIX_ZOOM3D_STATUS 673
// Stacks: the "Define Z-Positions" dialog.
#define IDD_PIX_DEFINE_Z_POSITIONS 49
// Pattern search: the "Search Pattern Options" dialog and the computation
// time of its trial search.
#define IDD_PIX_SEARCH_PATTERN_OPTIONS 28
#define IDS_PIX_SEARCH_COMPUTATION_TIME 419
// Pattern search: the title of the option-file dialog.
#define IDS_PIX_SEARCH_OPTION_FILES 420
// Alignment: the "Align Images" dialog, its correlation text and the
// messages of its export.
#define IDD_PIX_ALIGN_IMAGES 46
#define IDS_PIX_MALIGN_BEST_CORRELATION 647
#define IDS_PIX_MALIGN_DEST_BUSY 648
#define IDS_PIX_MALIGN_SAME_SOURCES 649
#define IDS_PIX_MALIGN_SOURCE_EMPTY 650
#define IDS_PIX_MALIGN_SOURCE2_EMPTY 651
// Series: the object tracer's dialog titles and its message when a file of
// the series cannot be loaded (texts of this library's own).
#define IDS_PIX_TRACE_FIRST_FILE 2975
#define IDS_PIX_TRACE_LAST_FILE 2976
#define IDS_PIX_TRACE_LOAD_FAILED 2977
// Series: the interactive two-image alignment's status texts.
#define IDS_PIX_ALIGN_PATTERN_PROMPT 440
#define IDS_PIX_ALIGN_SEARCH_PROMPT 441
#define IDS_PIX_ALIGN_SEARCHING 442
#define IDS_PIX_ALIGN_VERIFY 454
