// Opens the wheel draw window filling the screen and takes it to one stage of
// a spin, for looking at it by eye: helper_wheel_stage idle|windup|running|announced
#include "data/program_state.h"
#include "data/paths.h"
#include "runtime/services.h"
#include "wheel/wheel_draw_window.h"

#include <QApplication>
#include <QTimer>

namespace {
class Quiet final : public xl::SoundOutput {
public:
    void PlayWave(const QString&) override {}
    void PlayMp3(int, const QString&, int) override {}
    void StopSound() override {}
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString stage = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("idle");
    Quiet quiet;
    xl::ScopedServices services(xl::Services{nullptr, nullptr, &quiet, nullptr, nullptr, nullptr, nullptr});
    xl::ProgramState state;
    xl::WheelDrawWindow window(state);
    xl::WheelDraw& engine = window.draw();
    engine.stopTimeSource = [&stage] { return stage == QLatin1String("announced") ? 333 : 600000; };
    window.ShowFilling();
    window.show();
    if (stage != QLatin1String("idle")) {
        QTimer::singleShot(400, [&] {
            engine.HandleKey(xl::DrawKey::Space);
            if (stage != QLatin1String("windup"))
                engine.WindUpEndTick();
        });
    }
    return app.exec();
}
