#pragma once
// Dialog templates of the rank, sigma and DCE filters and the gamma
// correction, and their controls.
#define IDD_RANK_FILTER 10011
#define IDD_SIGMA_FILTER 10013
#define IDD_DCE_FILTER 10014
#define IDD_GAMMA_GREY 10020
#define IDD_GAMMA_RGB 10021

#define IDC_RANK_SIZE 801
#define IDC_RANK_ORDER 802
#define IDC_SIGMA_SIZE 810
#define IDC_SIGMA_SIGMA 820
#define IDC_DCE_HF 1201
#define IDC_DCE_OF 1202
#define IDC_DCE_BW 1204
#define IDC_DCE_QUALITY 1206
#define IDC_DCE_SOFT 1208
#define IDC_GAMMA_FIRST 1001
#define IDC_GAMMA_PIXELS 1014
#define IDC_GAMMA_TABLE 1015

#define IDC_FILTER_PREVIEW 84
#define IDC_FILTER_EXECUTE 7
#define IDC_FILTER_FILE 101
