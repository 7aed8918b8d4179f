#pragma once

#include "contracts/iassetsservice.h"

namespace vellora {

// The embedded data files are Qt resources under ":/" with their relative path as alias, so
// "Data/holidays.csv" is ":/Data/holidays.csv" (qrc:/Data/holidays.csv).
class ResourceAssetsService final : public IAssetsService
{
public:
    QUrl GetUri(const QString& relativePath) const override;
    QCoro::Task<QString> ReadTextFromFileAsync(QString relativePath) const override;
    QCoro::Task<QStringList> ReadLinesFromFileAsync(QString relativePath) const override;

    // The resource path of the asset (":/Data/holidays.csv").
    static QString ResourcePath(const QString& relativePath);
    static QString DecodeText(const QByteArray& bytes);
    static QStringList SplitLines(const QString& text);
};

} // namespace vellora
