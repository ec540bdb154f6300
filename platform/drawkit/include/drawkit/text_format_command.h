#pragma once
// The undoable change of the format bits of text components: the bits
// named in the mask take those of the given format. Undoing gives each
// text its format back.
#include "drawkit/command.h"

#include <vector>

class CODTextFormatCommand : public CODCommand {
    DECLARE_DYNAMIC(CODTextFormatCommand)
public:
    CODTextFormatCommand(CODModel* model, DWORD formatMask, DWORD format);
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    DWORD m_formatMask, m_format;
    std::vector<DWORD> m_before;
};
