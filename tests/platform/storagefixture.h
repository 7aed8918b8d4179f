/*
 * Gives each test a temporary directory of its own and points VELLORA_HOME into it, so that known
 * folders resolve there while the test runs. Paths handed to the helpers are relative to that
 * directory.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vellora::test {

// A scratch folder that also holds the program's known folders (through VELLORA_HOME).
class StorageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        // Saved before it is overwritten, for TearDown to put back.
        m_oldHome = qgetenv("VELLORA_HOME");
        qputenv("VELLORA_HOME", QFile::encodeName(m_scratch.path() + QStringLiteral("/home")));
    }
    void TearDown() override { qputenv("VELLORA_HOME", m_oldHome); }

    // Only joins the path; nothing is created.
    QString Scratch(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_scratch.path() : m_scratch.path() + u'/' + relative;
    }
    QString MakeFolder(const QString& relative) const
    {
        QDir().mkpath(Scratch(relative));
        return Scratch(relative);
    }
    // Creates missing parents and truncates an existing file.
    QString MakeFile(const QString& relative, const QByteArray& content) const
    {
        const QString path = Scratch(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // The marker keeps a missing file apart from an empty one.
    static QByteArray Content(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    QTemporaryDir m_scratch;
    QByteArray m_oldHome;
};

} // namespace vellora::test
