/*
 * Numbers the texts from which the result tables take their titles, column headings, block labels,
 * mode names and verdicts. The code keeps these ids and turns them into text through
 * bmpxLoadString.
 */
#pragma once
// Base ids of the result tables' texts (the language offset is added on
// loading, bmpxLoadString).

#define IDS_MT_POINT_TABLE 536
#define IDS_MT_X 537
#define IDS_MT_Y 538
#define IDS_MT_NAME 539
#define IDS_MT_MIDPOINT_TABLE 541
#define IDS_MT_CIRCLE_TABLE 542
#define IDS_MT_CENTER_X 543
#define IDS_MT_CENTER_Y 544
#define IDS_MT_RADIUS 545
#define IDS_MT_DIAMETER 546
#define IDS_MT_AREA 547
#define IDS_MT_PERIMETER 548
#define IDS_MT_ANGLE 549
#define IDS_MT_INTERSECTION_TABLE 550
#define IDS_MT_DEGREE 551
#define IDS_MT_RECTANGLE_TABLE 552
#define IDS_MT_RECT_LENGTH 553
#define IDS_MT_WIDTH 554
#define IDS_MT_ORIENTATION 555
#define IDS_MT_POLAR_TABLE 556
#define IDS_MT_DIFFERENCE_X 557
#define IDS_MT_DIFFERENCE_Y 558
#define IDS_MT_LENGTH 559
#define IDS_MT_JUDGEMENT 560
// The block labels are picked by name, not by counting up from here: in the sheet the minimum
// stands above the maximum, while the ids run the other way.
#define IDS_MT_COUNT 561            // first of the eleven block labels
#define IDS_MT_MEAN 562
#define IDS_MT_MAXIMUM 563
#define IDS_MT_MINIMUM 564
#define IDS_MT_RANGE 565
#define IDS_MT_STD_DEV 566
#define IDS_MT_3_STD_DEV 567
#define IDS_MT_RESULT 568
#define IDS_MT_UPPER_LIMIT 569
#define IDS_MT_LOWER_LIMIT 570
#define IDS_MT_STANDARD 571         // last of the eleven block labels
#define IDS_MT_OFF 573
// More than a filler: ClearBlocks finds the start of the blocks by looking for a row made up of
// this text.
#define IDS_MT_BLANK 574
#define IDS_MT_VALID 575
#define IDS_MT_INVALID 576
#define IDS_MT_TOLERANCE_TITLE 578
#define IDS_MT_DEFAULT 579
// The sigma, absolute and off texts are also read back from the sheet, so the three must differ
// from one another.
#define IDS_MT_SIGMA 581
#define IDS_MT_ABSOLUTE 582
#define IDS_MT_ANGLE_TABLE 615
#define IDS_MT_DISTANCE 618
#define IDS_MT_DISTANCE_TABLE 619
#define IDS_MT_POLYGON_TABLE 620
#define IDS_MT_MIDPOINT_X 621
#define IDS_MT_MIDPOINT_Y 622
#define IDS_MT_PROFILE_TABLE 634
#define IDS_MT_Z_DISTANCE 642
#define IDS_MT_UNITS_DIFFER 643
