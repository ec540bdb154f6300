#pragma once
// The base of the processing commands' dialogs: their data stored under a
// key when they close by OK, Cancel or a pick button (which ends the
// dialog with its own id), restored when they open; Help shows their help
// id; numeric fields take what the user types into their variables at once
// and step with their spin buttons.
#include <afx/dialog.h>

#include <initializer_list>
#include <vector>

class CSpcDialog : public CDialog {
public:
    CSpcDialog(UINT id, UINT key, DWORD help, std::initializer_list<int> pickButtons = {});

protected:
    // A typed change of a control: `taken` when it was a numeric field whose
    // text went into its variable.
    virtual void OnFieldChanged(int id, bool taken);
    // Call at the end of OnInitDialog.
    void RestoreData();
    void StoreData();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // Shows the variable of a numeric field without reporting it as typed.
    void Redisplay(int id);
    // Makes the up-down control `spin` the spin buttons of the numeric
    // field `field`: its arrows step the field as the arrow keys do.
    void AttachSpin(int spin, int field);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    UINT key_;
    DWORD help_;
    std::vector<int> picks_;
    bool redisplaying_ = false;
};
