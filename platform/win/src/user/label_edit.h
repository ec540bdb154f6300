#pragma once
// Label editing in place, shared by the list view and the tree view: an
// edit control over the item's label that ends on Enter (keep), Escape
// (cancel) or when it loses the focus (keep). How it ended reaches the
// owning control as labelEditEndMessage() with wParam TRUE to keep the text;
// the control then calls endLabelEdit.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace orv_user {

// Hears of the editing's start or end with the label's text (null: the
// editing was cancelled) and answers as the owner's parent did.
using LabelEditNotice = std::function<LRESULT(LPSTR text, int size)>;

// Makes the editor over `label` (owner client coordinates) with the text
// selected and asks through `begin` (LVN_/TVN_BEGINLABELEDIT): the parent
// can reach the editor meanwhile and refuses with a nonzero answer. Returns
// the editor, shown and focused, or null.
HWND beginLabelEdit(HWND owner, RECT label, const std::string& text, HFONT font, const LabelEditNotice& begin);
// The owner's editor, or null when no label is being edited.
HWND labelEditorOf(HWND owner);
// Ends the owner's editing and tells `end` (LVN_/TVN_ENDLABELEDIT). Returns
// the new text when it was kept and the answer took it.
std::optional<std::string> endLabelEdit(HWND owner, bool keep, const LabelEditNotice& end);
// Sent by the editor to its owner when the editing ends.
UINT labelEditEndMessage();
// The click on a selected item's label that starts editing waits this long
// for a double click (timer id kLabelEditTimer on the owner).
constexpr UINT_PTR kLabelEditTimer = 0x4C45;

}  // namespace orv_user
