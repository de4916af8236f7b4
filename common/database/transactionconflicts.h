// How RunInTransaction (db.h) meets other workstations' transactions and failed statements.
//
// Once a statement of a work has failed, every later statement of it fails the same way without
// reaching the server: the server may have ended the transaction (a deadlock's victim, a cluster
// node's write set that lost to another node's), and what followed would run on its own and be
// kept. Only a unique-key collision, which undoes its statement alone, leaves the work going for
// the caller that catches it (a number taken meanwhile moves on to the next).
//
// A work that another workstation's transaction stopped (a deadlock or a lock wait, in any
// statement or at the commit) is rolled back and run again from its start, at most three times in
// all, after a short random pause; a work must therefore only assign what it hands out, never add
// to what it found. When it still fails, the result is the work's own refusal for it or else
// TransactionConflictMessage(): never the server's text.
#pragma once

#include "messagekind.h"

namespace lumora {

class DbError;

// Another transaction stood in the way: a lock wait timed out (1205), or the server rolled this one
// back as a deadlock's victim or a cluster's certification failure (1213).
bool IsLockConflict(const DbError &error);

// A save stopped by other workstations' saves each time it was tried: nothing was written.
MessageText TransactionConflictMessage();

} // namespace lumora
