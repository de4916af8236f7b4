// This installation's identity: the key of everything the database keeps per workstation (draft
// lines, depreciation results). The computer's name (ComputerName) cannot be: it is cut to 15
// characters and host names need not be unique, so two computers may share it; it stays only in
// what people read (the session texts, the hub's list, the login log).
#pragma once

#include <QString>

namespace lumora {

// 24 hexadecimal characters, made at random on first use and kept in the client's settings file
// in folder (a trailing "/").
QString WorkstationIdIn(const QString &folder);
// That of the program's own folder, read once.
QString WorkstationId();

} // namespace lumora
