/*
 * Registers the object as the handler for file URLs while it lives, so each file that is opened
 * lands in opened.
 */
#include "urlrecorder.h"

#include <QDesktopServices>

namespace lumora::test {

UrlRecorder::UrlRecorder()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace lumora::test
