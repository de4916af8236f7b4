// The hourglass cursor for the length of a scope (a print, an export, a transaction).
#pragma once

namespace lumora {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    // Restores the normal cursor before the scope ends (before a message box, say).
    void restore();

    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = true;
};

} // namespace lumora
