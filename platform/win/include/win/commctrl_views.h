/*
 * Adds the messages, styles and notifications for placing, arranging and scrolling list view items
 * and for editing labels in list and tree views. A program sends the LVM_ and TVM_ messages to the
 * control, and the control reports the start and end of an edit to its parent through the LVN_ and
 * TVN_ codes, with a display record that carries the item.
 */
#pragma once
// List view, tree view and tab control: the views of a list (positions,
// arrangement, scrolling) and label editing in place.
#include "win/user.h"

// ---- list view ------------------------------------------------------------------
#define LVM_SETICONSPACING (LVM_FIRST + 53)
#define LVM_GETITEMSPACING (LVM_FIRST + 51)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16)
#define LVM_SETITEMPOSITION (LVM_FIRST + 15)
#define LVM_SETITEMPOSITION32 (LVM_FIRST + 49)
#define LVM_GETSTRINGWIDTH (LVM_FIRST + 17)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_EDITLABEL (LVM_FIRST + 23)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_GETVIEWRECT (LVM_FIRST + 34)
#define LVM_GETORIGIN (LVM_FIRST + 41)
#define LVM_CANCELEDITLABEL (LVM_FIRST + 179)
#define LVA_DEFAULT 0x0000
#define LVA_ALIGNLEFT 0x0001
#define LVA_ALIGNTOP 0x0002
#define LVA_SNAPTOGRID 0x0005
// Top alignment is 0 and has no bit to test; mask a style with LVS_ALIGNMASK and compare the
// result.
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
#define LVS_ALIGNMASK 0x0c00
#define LVN_BEGINLABELEDIT (LVN_FIRST - 5)
#define LVN_ENDLABELEDIT (LVN_FIRST - 6)
// The header must stay first, as WM_NOTIFY hands over a pointer to an NMHDR that the receiver
// casts to this type.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LPNMLVDISPINFO = NMLVDISPINFO*;
using LV_DISPINFO = NMLVDISPINFO;

// ---- tree view ------------------------------------------------------------------
#define TVM_EDITLABEL (TV_FIRST + 14)
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVN_BEGINLABELEDIT (TVN_FIRST - 10)
#define TVN_ENDLABELEDIT (TVN_FIRST - 11)
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
using LPNMTVDISPINFO = NMTVDISPINFO*;
using TV_DISPINFO = NMTVDISPINFO;
