#pragma once
// The dialogs in which the user chooses the diagram or the graph whose
// picture a component takes: a list of titles, each entry carrying what
// it stands for (a diagram window, a graph number), the first one chosen.
// OK or a double click in the list takes the chosen entry.
#include <zylutil/dialogs.h>

#include <string>
#include <vector>

inline constexpr UINT kSelectDiagramDialog = 460, kSelectGraphDialog = 464;
inline constexpr int kSelectDiagramList = 461, kSelectGraphList = 465;

class CRepSelectPictureDlg : public CZylDialog {
public:
    struct Entry {
        std::string title;
        UINT_PTR source;
    };
    // What the chosen entry stands for, once the dialog ended with OK.
    UINT_PTR GetChosenSource() const { return m_chosen; }

protected:
    CRepSelectPictureDlg(UINT dialog, int list, UINT helpContext, std::vector<Entry> entries);
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnListDoubleClick(UINT list);
    DECLARE_MESSAGE_MAP()

private:
    int m_list;
    std::vector<Entry> m_entries;
    UINT_PTR m_chosen = 0;
};

// The open diagrams by their titles; the chosen source is the window.
class CDlgSelectDiagram : public CRepSelectPictureDlg {
public:
    explicit CDlgSelectDiagram(std::vector<Entry> diagrams);
};

// The graphs in use by their titles; the chosen source is the graph number.
class CDlgSelectGraph : public CRepSelectPictureDlg {
public:
    explicit CDlgSelectGraph(std::vector<Entry> graphs);
};
