// The client's program-wide session state, shared by start-up, the connection, the login and
// the main window. Touched only on the user-interface thread.
#pragma once

#include <QString>

namespace lumora {

struct Session {
    bool ServerConnected = false;   // the socket to the server is connected
    bool ConnectTestPassed = false; // the last connection attempt reached the server
    QString ServerHost;             // sent as the server name of the Connect text
    QString StageValue;             // "1": this computer is the server machine
    QString ServerReplyText;        // the accepted echo without "Connect", trimmed
    bool ServerForcedExit = false;  // the server ended this session: close without asking
    bool LoggedIn = false;
    QString CurrentOperator;
    QString PasswordKey;
    bool ReturningFromLock = false; // the next show of the main window skips its first-show work
    QString SessionMark;            // the login row's "bz": login time + " " + computer name
    QString SessionComputerName;    // at most 15 characters
    QString DialogKeyValue;
    QString SearchCondition;

    static Session &instance();
    // Back to the state of a fresh start (tests run several starts in one process).
    static void reset();
};

// This computer's name as the session records it: at most 15 characters.
QString ComputerName();

// The key of a document's unsaved lines: its proposed number and this installation's identity
// (WorkstationId, workstationid.h), so that two workstations drafting under one number never see
// each other's lines, whatever their computers are called. Saved lines carry the number alone.
QString DraftKey(const QString &documentNumber);

} // namespace lumora
