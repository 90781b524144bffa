#pragma once
class QApplication;

namespace xl {
// Start-up in order: program-wide state, region codes, data folders, the
// skin, the main window centred and shown, then the message loop.
int RunProgram(QApplication& app);
// Qt's own dialogs and standard buttons in Chinese, whatever the system's
// language.
void InstallQtTranslations(QApplication& app);
} // namespace xl
