// Resource and control ids of the DICOM library.
#pragma once

// The query/retrieve dialog (template 6003 and the French and German ones)
#define IDD_REQUEST 6003
#define IDC_UPDATE 6005
#define IDC_RETRIEVE 6006
#define IDC_PATIENTS 6009
#define IDC_SERIES 6010
#define IDC_IMAGES 6011
#define IDC_FILTER_DESCRIPTION 6013
#define IDC_DEFINE_FILTER 6014
#define IDC_SERIES_LABEL 6033
#define IDC_IMAGES_LABEL 6034
#define IDC_STUDIES 6037
#define IDC_STUDIES_LABEL 6038

// The filter dialog (template 6015 and the French and German ones)
#define IDD_FILTER 6015
#define IDC_FAMILY_NAME 6016
#define IDC_DATE_RANGE 6018
#define IDC_DATE_EXACT 6019
#define IDC_START_DATE 6020
#define IDC_END_DATE 6021
#define IDC_EXACT_DATE 6022
#define IDC_TYPE_NONE 6023
#define IDC_TYPE_NAME 6024
#define IDC_TYPE_BIRTHDAY 6026
#define IDC_TYPE_CREATION 6027
#define IDC_START_LABEL 6042
#define IDC_END_LABEL 6043

// The progress window
#define IDR_PROGRESS_CLIP 6035
#define IDD_PROGRESS 6036
#define IDC_PROGRESS_TEXT 6039
#define IDC_PROGRESS_ANIMATION 6041

// List view styles of the dialog's lists: report view, selection always
// shown, one or several rows selectable.
#define LVS_SINGLE_REPORT 0x000D
#define LVS_MULTI_REPORT 0x0009
#define ACS_CENTER 0x0001
#define ACS_TRANSPARENT 0x0002
