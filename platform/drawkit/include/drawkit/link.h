#pragma once
// A link: a line from one component to another whose ends follow the
// centres of the two. The ends are held by pointer while both live and
// stored by their ids; the model binds them again after a load.
#include "drawkit/shapes.h"

class CODLinkComponent : public CODLineComponent {
    DECLARE_SERIAL(CODLinkComponent)
public:
    CODLinkComponent() = default;
    ~CODLinkComponent() override;
    // With `follow` the line moves to the two centres at once.
    void Connect(CODComponent* source, CODComponent* target, BOOL follow = TRUE);
    void Disconnect();
    CODComponent* GetSource() const { return m_source; }
    CODComponent* GetTarget() const { return m_target; }
    DWORD GetSourceId() const { return m_source ? m_source->GetId() : m_sourceId; }
    DWORD GetTargetId() const { return m_target ? m_target->GetId() : m_targetId; }
    // Called by an end that goes away.
    void ForgetEnd(CODComponent* end);
    // Moves the line's ends to the centres of the two components.
    void FollowEnds();
    CString GetType() const override;
    void Serialize(CArchive& ar) override;

private:
    CODComponent* m_source = nullptr;
    CODComponent* m_target = nullptr;
    DWORD m_sourceId = 0;
    DWORD m_targetId = 0;
};
