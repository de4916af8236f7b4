// What the restore and the data clearing ask of the main window: disconnect every
// workstation, stop listening and end the program.
#pragma once

namespace lumora {

class ServerControl {
public:
    virtual ~ServerControl() = default;
    virtual void DisConnectAll() = 0;
    virtual void StopListening() = 0;
    // Ends the program without the close questions; our database server is stopped on the way out.
    virtual void EndProgram() = 0;
};

} // namespace lumora
