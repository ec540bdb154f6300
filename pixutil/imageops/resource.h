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
