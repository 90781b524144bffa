#include "support/fakes.h"

#include "app/context.h"
#include "data/paths.h"
#include "runtime/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace xl::testing {

int FakeMessages::Show(const Text& text, int buttons, const Text& title)
{
    shown.append({FromGbk(text), buttons, FromGbk(title)});
    if (onShow)
        onShow();
    return answers.isEmpty() ? 0 : answers.takeFirst();
}

QString FakeFileDialogs::OpenFile(const QString&, const QString& filter)
{
    filters.append(filter);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

void FakeSound::PlayWave(const QString& path) { events.append(QStringLiteral("wave:") + QFileInfo(path).fileName()); }

void FakeSound::PlayMp3(int count, const QString& path)
{
    events.append(QStringLiteral("mp3:%1:%2").arg(count).arg(QFileInfo(path).fileName()));
}

void FakeSound::StopSound() { events.append(QStringLiteral("stop")); }

TestEnvironment::TestEnvironment()
{
    desktop.folder = desktop_.path();
    SetRunDirectory(run_.path());
    EnsureDataFolders();
    ResetProgramState();
    scope_ = std::make_unique<ScopedServices>(
        Services{&messages, &fileDialogs, &sound, &clock, nullptr, &shell, &desktop});
}

TestEnvironment::~TestEnvironment()
{
    scope_.reset();
    SetRunDirectory(QString());
}

void TestEnvironment::writeRunFile(const QString& relative, const QByteArray& bytes) const
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = run_.path() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray TestEnvironment::readRunFile(const QString& relative) const
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFile file(run_.path() + QLatin1Char('/') + rel);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TestEnvironment::readDesktopFile(const QString& name) const
{
    QFile file(desktop_.path() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TestEnvironment::desktopFiles() const
{
    return QDir(desktop_.path()).entryList(QDir::Files, QDir::Name);
}

QByteArray gbk(const char* utf8) { return G(utf8); }

} // namespace xl::testing
