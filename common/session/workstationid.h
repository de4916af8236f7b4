// This installation's identity: the key of everything the database keeps per workstation (draft
// lines, depreciation results). The computer's name (ComputerName) cannot be: it is cut to 15
// characters and host names need not be unique, so two computers may share it; it stays only in
// what people read (the session texts, the hub's list, the login log).
//
// Workstations are often set up by cloning one prepared machine: the clones share the machine's
// own identity, the folder's path and the settings file, and differ in their full computer names.
// So a stored identity is kept together with a fingerprint of where it was made, and one whose
// fingerprint is not this installation's is not kept.
#pragma once

#include <QByteArray>
#include <QString>

namespace lumora {

// Where an installation is: what tells it apart from every other one.
struct WorkstationPlace {
    QByteArray machineId; // QSysInfo::machineUniqueId(); empty on a machine without one
    QString hostName;     // QSysInfo::machineHostName(), whole
    QString folder;       // the program folder, with a trailing "/"

    // The installation in folder on this machine.
    static WorkstationPlace here(const QString &folder);
};

// 24 hexadecimal characters kept under "Workstation" in the client's settings file in the place's
// folder, with the place's fingerprint under "WorkstationFingerprint". A stored identity is kept
// when its fingerprint is this place's, or when it has none (stored before fingerprints were kept;
// it is given this place's). Otherwise a new one: at random, written with its fingerprint, or,
// where the file cannot be written, PlaceBoundWorkstationId, the same at every start.
QString WorkstationIdIn(const WorkstationPlace &place);
QString WorkstationIdIn(const QString &folder);

// 32 hexadecimal characters told by the machine's identity, the full computer name and the
// folder's canonical path.
QString WorkstationFingerprint(const WorkstationPlace &place);
// An identity made from the same three, for an installation that cannot keep one.
QString PlaceBoundWorkstationId(const WorkstationPlace &place);

// That of the program's own folder, read once.
QString WorkstationId();

} // namespace lumora
