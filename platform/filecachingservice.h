#pragma once

#include "contracts/icachingservice.h"

#include <QString>

namespace vellora {

// Texts kept between runs as files in a sub-folder of the cache folder, one file per key. Keys come
// from the program (a feed address, a notice id), so they are hashed into safe file names.
class FileCachingService final : public ICachingService
{
public:
    explicit FileCachingService(QString cacheFolder);

    QCoro::Task<QString> GetText(QString subFolder, QString key) override;
    QCoro::Task<void> InsertText(QString subFolder, QString key, QString text) override;
    QCoro::Task<std::uint64_t> GetSize() override;
    QCoro::Task<void> Clear() override;

private:
    QString PathOf(const QString& subFolder, const QString& key) const;

    QString m_cacheFolder;
};

} // namespace vellora
