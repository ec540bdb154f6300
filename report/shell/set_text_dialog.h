#pragma once
// Set Text: the user picks a named report text of the current page, at
// any level (also inside a group), and types its new text; the text is set
// through the module's text export, as other modules set it.
#include <zylutil/dialogs.h>

#include <string>
#include <vector>

class CZylReportModel;

inline constexpr UINT kSetTextDialog = 906;
inline constexpr int kTextList = 240, kNewTextField = 241;

class CRepSetTextDlg : public CZylDialog {
public:
    explicit CRepSetTextDlg(std::vector<std::string> texts, CWnd* parent = nullptr);

    // The choice once the dialog ended with OK.
    const std::string& GetTextName() const { return m_name; }
    const std::string& GetNewText() const { return m_text; }

protected:
    // Lists the texts with the first one chosen.
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<std::string> m_texts;
    std::string m_name;
    std::string m_text;
};

// The names of the named report texts of the current page, groups
// included, in page order.
std::vector<std::string> repNamedTextsOfPage(CZylReportModel& model);
// The command: the dialog, then the chosen text set. 1 when the text took
// it, 2 when the user cancelled, 0 after a message that says why nothing
// was set.
LRESULT repSetTextOfComponent();
