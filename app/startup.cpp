#include "app/startup.h"

#include "app/context.h"
#include "data/paths.h"
#include "runtime/random.h"

#include <QApplication>
#include <QWidget>

namespace xl {

int RunProgram(QApplication& app)
{
    ResetProgramState();
    SeedRandom();
    EnsureDataFolders();
    QWidget window;
    window.setWindowTitle(QStringLiteral("星澜转盘抽奖软件"));
    window.resize(734, 495);
    window.show();
    return app.exec();
}

} // namespace xl
