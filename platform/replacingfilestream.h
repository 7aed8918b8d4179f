#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace vellora {

// A write stream that replaces a file only once all of it is written: the bytes go to a temporary
// file beside the target, which is renamed over the target on Commit() or close(). Destroyed
// without either, the target keeps its old content.
class ReplacingFileStream : public QIODevice
{
public:
    // Opens the stream; raises IoError when the temporary file cannot be made.
    static std::unique_ptr<ReplacingFileStream> Open(const QString& path);
    ~ReplacingFileStream() override;

    // Renames the written file over the target; raises IoError when that fails.
    void Commit();
    // Commits without raising; errorString() tells a failure.
    void close() override;
    bool isSequential() const override { return true; }

    // Replaces the file's content by the bytes in one step.
    static void WriteAll(const QString& path, const QByteArray& bytes);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    explicit ReplacingFileStream(const QString& path);
    QSaveFile m_file;
};

} // namespace vellora
