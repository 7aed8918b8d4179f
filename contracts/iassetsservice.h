#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vellora {

// Reads the data files that ship inside the program ("Data/holidays.csv", schema scripts, ...).
class IAssetsService
{
public:
    virtual ~IAssetsService() = default;

    // Backslashes become "/" and leading "/" are dropped, so "\Data\x" and "/Data/x" address
    // "Data/x".
    virtual QUrl GetUri(const QString& relativePath) const = 0;
    // The whole text (UTF-8, or as its byte-order mark says). Fails with FileNotFoundError.
    virtual QCoro::Task<QString> ReadTextFromFileAsync(QString relativePath) const = 0;
    // The non-empty lines, in order; "\r\n", "\n" and "\r" all end a line.
    virtual QCoro::Task<QStringList> ReadLinesFromFileAsync(QString relativePath) const = 0;
};

} // namespace vellora
