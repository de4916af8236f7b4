// The refusal a transaction's work ends with, as a test compares it.
#pragma once

#include "db.h"

#include <functional>

namespace lumora::test {

// The message of the failure (a CheckFailed's text or the database's), or an empty text when the
// work was committed.
inline QString RefusalText(const std::function<void()> &work)
{
    const TransactionResult result = RunInTransaction(work);
    return result.ok() ? QString() : result.message.text;
}

} // namespace lumora::test
