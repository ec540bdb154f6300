// Ids of the framework tests' resources, shared by the script and the tests.
#pragma once

#define IDD_FORM 3101        // a form view's template (a child)
#define IDD_FORM_POPUP 3102  // the same controls in a dialog box's template
#define IDD_FORM_BROKEN 3103 // a template with a control of no known class
#define IDD_PAGE 3104        // a property page labelled by its caption

#define IDC_COUNT 1001
#define IDC_NAME 1002
#define IDC_FLAG 1003
