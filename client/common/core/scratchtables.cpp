/*
 * Returns an empty list of scratch table statements.
 */
#include "scratchtables.h"

namespace lumora {

QStringList ScratchTableStatements()
{
    return {};
}

} // namespace lumora
