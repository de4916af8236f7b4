// Qt's own Chinese texts for standard buttons and dialogs.
#pragma once

class QCoreApplication;

namespace lumora {

// Installs qtbase_zh_CN; returns false when the translation files are missing.
bool installChineseTranslation(QCoreApplication &app);

} // namespace lumora
