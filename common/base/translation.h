// Qt's own Chinese texts for standard buttons and dialogs, and Chinese (China) as the default
// locale for month and day names.
#pragma once

class QCoreApplication;

namespace lumora {

// Sets the default locale and installs qtbase_zh_CN; returns false when the translation files
// are missing (the locale is set all the same).
bool installChineseTranslation(QCoreApplication &app);

} // namespace lumora
