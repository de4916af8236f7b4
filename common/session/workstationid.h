// This installation's identity: the key of everything the database keeps per workstation (draft
// lines, depreciation results). The computer's name (ComputerName) cannot be: it is cut to 15
// characters and host names need not be unique, so two computers may share it; it stays only in
// what people read (the session texts, the hub's list, the login log).
#pragma once

#include <QByteArray>
#include <QString>

namespace lumora {

// 24 hexadecimal characters kept in the client's settings file in folder (a trailing "/"); on first
// use NewWorkstationId of the folder and this machine, written there when the folder can be written.
QString WorkstationIdIn(const QString &folder);
// A new identity: from the machine's own identity (QSysInfo::machineUniqueId) and the folder's path,
// so the same at every start even where the settings file cannot be written; at random when the
// machine has none.
QString NewWorkstationId(const QString &folder, const QByteArray &machineId);
// That of the program's own folder, read once.
QString WorkstationId();

} // namespace lumora
