#pragma once
// A data folder for figures that open the number and name draw.
#include "bench/bench.h"
#include "data/paths.h"
#include "runtime/files.h"
#include "runtime/gbk.h"

#include <QDir>
#include <QString>

namespace xl::bench {

// Makes the program's data folder `name` under the benchmark folder, with a
// name list of `count` names, and points the program at it.
inline void UseFolderOfNames(const QString& name, int count)
{
    const QString folder = QString::fromStdString(TempFolder()) + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    SetRunDirectory(folder);
    EnsureDataFolders();
    Text names;
    for (int i = 0; i < count; ++i)
        names += G("赵钱孙李").mid((i % 4) * 2, 2) + G("晓梅") + IntegerToText(i) + "\r\n";
    WriteFileText(RunPathU8(datafile::kNameList), names);
}

inline void UseFolderOfThousandNames(const QString& name)
{
    UseFolderOfNames(name, 1000);
}

} // namespace xl::bench
