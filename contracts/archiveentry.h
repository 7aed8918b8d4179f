#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

// One named file of an archive, held in memory.
struct ArchiveEntry
{
    QString Name;
    QByteArray Data;
};

} // namespace vellora
