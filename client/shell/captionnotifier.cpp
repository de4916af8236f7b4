/*
 * One shared notifier, built on first call, kept until program exit.
 */
#include "captionnotifier.h"

namespace lumora {

CaptionNotifier &CaptionNotifier::instance()
{
    static CaptionNotifier notifier;
    return notifier;
}

} // namespace lumora
