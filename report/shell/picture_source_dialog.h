#pragma once
// The dialog of the picture commands: the user picks a named component of
// the page from a list and types where its picture comes from (a
// diagram's title or path, a graph's number). A typed text that the
// command cannot use keeps the dialog open.
#include <zylutil/dialogs.h>

#include <functional>
#include <string>
#include <vector>

// What the picture commands answer: the component took the picture, the
// user cancelled, or nothing was filled (after a message that says why).
inline constexpr LRESULT kPictureFilled = 1, kPictureNotFilled = 0, kPictureCancelled = 2;

class CRepPictureSourceDlg : public CZylDialog {
public:
    // Controls of the dialog's template: the list and the typed source.
    struct Controls {
        int list;
        int source;
    };
    // `usable` tells whether a typed source can be used, and tells the
    // user why when it cannot.
    CRepPictureSourceDlg(UINT dialog, Controls controls, std::vector<std::string> components,
                         std::function<bool(const std::string&)> usable);

    // The choice once the dialog ended with OK.
    const std::string& GetComponent() const { return m_component; }
    const std::string& GetSource() const { return m_source; }

protected:
    // Lists the components with the first one chosen.
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Controls m_controls;
    std::vector<std::string> m_components;
    std::function<bool(const std::string&)> m_usable;
    std::string m_component;
    std::string m_source;
};

// The names of the named components of the current page for which `wanted`
// answers true; with `nested` also those inside groups. In page order.
std::vector<std::string> repNamedComponentsOfPage(bool nested, const std::function<bool(CODComponent&)>& wanted);
// Shows a module message with up to two texts put into its placeholders.
void repTellUser(UINT message, const char* first = nullptr, const char* second = nullptr);
