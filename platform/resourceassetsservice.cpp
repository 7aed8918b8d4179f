#include "resourceassetsservice.h"

#include "common/runonworker.h"
#include "contracts/platformerrors.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString NormalisedPath(const QString& relativePath)
{
    QString path = relativePath;
    path.replace(u'\\', u'/');
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == u'/') {
        ++start;
    }
    return path.mid(start);
}

} // namespace

QString ResourceAssetsService::ResourcePath(const QString& relativePath)
{
    return u":/"_s + NormalisedPath(relativePath);
}

QUrl ResourceAssetsService::GetUri(const QString& relativePath) const
{
    return QUrl(u"qrc:/"_s + NormalisedPath(relativePath));
}

QString ResourceAssetsService::DecodeText(const QByteArray& bytes)
{
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(bom.value_or(QStringConverter::Utf8));
    return decoder(bytes);
}

QStringList ResourceAssetsService::SplitLines(const QString& text)
{
    // At each break "\n\r" is tried first, then "\n", then "\r"; "\r\n" therefore splits as "\r"
    // followed by "\n" and leaves an empty piece, which is dropped with every other empty one.
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            if (c == u'\n' && i + 1 < text.size() && text.at(i + 1) == u'\r') {
                ++i;
            }
            if (!current.isEmpty()) {
                lines.append(current);
            }
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) {
        lines.append(current);
    }
    return lines;
}

QCoro::Task<QString> ResourceAssetsService::ReadTextFromFileAsync(QString relativePath) const
{
    // Not a coroutine itself: GCC 12 mishandles lambdas that capture inside coroutines.
    return RunOnWorker([path = ResourcePath(relativePath)]() {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw FileNotFoundError(u"The embedded file %1 does not exist."_s.arg(path.mid(2)));
        }
        return DecodeText(file.readAll());
    });
}

QCoro::Task<QStringList> ResourceAssetsService::ReadLinesFromFileAsync(QString relativePath) const
{
    const QString text = co_await ReadTextFromFileAsync(relativePath);
    co_return SplitLines(text);
}

} // namespace vellora
