#pragma once

#include "localfilewrapper.h"

namespace vellora {

// A file known only by a path as it was given, possibly as a "file://" address; made for the
// backups written into the downloads folder. The file comes into being when it is first written.
class GivenPathFileWrapper : public LocalFileWrapper
{
public:
    explicit GivenPathFileWrapper(QString path);

    QString Name() const override;
    QString Path() const override;
    // A missing file has the file system's "never written" time: 1 January 1601 UTC, as local time.
    QCoro::Task<DateTime> GetLastWriteTime() override;

    // The stored path without a leading "file://".
    QString RemoveFilePrefix() const;

protected:
    QString FilePath() const override;

private:
    QString m_storedPath;
};

} // namespace vellora
