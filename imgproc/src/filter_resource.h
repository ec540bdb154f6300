#pragma once
// Resource ids of the image filters and the gamma correction.
#define IDS_FILTER_RANK 1011
#define IDS_FILTER_SIGMA 1012
#define IDS_FILTER_DCE 1013
#define IDS_FILTER_SEPARATOR 1014
