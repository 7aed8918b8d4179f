#pragma once

#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/students/studentservices.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "core/storetestsupport.h"
#include "fakesettings.h"
#include "platform/base64imagesourceservice.h"
#include "waitfor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vellora::test {

// The program's picture decoder, counting its calls.
class CountingImages final : public IBase64ByteToImageSourceService
{
public:
    QCoro::Task<QImage> ConvertAsync(QString base64) override
    {
        ++calls;
        return m_decoder.ConvertAsync(std::move(base64));
    }
    int calls = 0;

private:
    Base64ImageSourceService m_decoder;
};

// A started, empty store with the command service and the services of student view models.
class StudentsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = StartEmptyStore(dir, settings);
        commands = std::make_unique<CommandService>(*data, creator);
        services = StudentServices{data.get(), commands.get(), &settings, &images, &imageStore};
    }

    // A read a test left running (a picture a view asked for) ends while the store is there:
    // closing waits for the store's queued work, and the events after it let its callers resume,
    // instead of in the next test after this store was freed.
    void TearDown() override
    {
        if (data) {
            WaitFor(data->CloseConnection());
        }
        QCoreApplication::processEvents();
    }

    Course NewCourse(const QString& title, bool hidden = false)
    {
        Course course = *WaitFor(commands->AddCourse(title, QStringLiteral("#112233"), 1));
        if (hidden) {
            course = *WaitFor(commands->HideCourse(course.id));
        }
        return course;
    }

    Student NewStudent(const Course& course, const QString& firstName, const QString& lastName)
    {
        return *WaitFor(commands->AddNewStudentToCourse(firstName, lastName, course, Gender::Undefined));
    }

    // A small PNG as Base64.
    static QString PictureText(int width = 4, int height = 3)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QString::fromLatin1(bytes.toBase64());
    }

    QTemporaryDir dir;
    FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
    CountingImages images;
    StudentImageStore imageStore;
    StudentServices services;
};

} // namespace vellora::test
