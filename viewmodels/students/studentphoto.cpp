/*
 * Fetches a student's picture text, decodes it and publishes the image under a source address.
 * Reading the empty source queues a load; Load holds the lock for its whole run and after each
 * wait checks that the owner still exists before it touches the record or its own members again.
 * The returned outcome tells the owner what to announce.
 */
#include "viewmodels/students/studentphoto.h"

#include "viewmodels/students/studentimagestore.h"

#include "contracts/istudentstore.h"
#include "contracts/ivellorasettingsservice.h"

#include <utility>

namespace vellora {

namespace {

bool HasPicture(const Student& student)
{
    return student.picture && !student.picture->isEmpty();
}

} // namespace

StudentPhoto::StudentPhoto(Sources sources)
    : m_sources(std::move(sources))
{}

StudentPhoto::~StudentPhoto() = default;

void StudentPhoto::Take(const Student& student)
{
    m_fetched = HasPicture(student);
}

QUrl StudentPhoto::Source(QObject* owner, std::function<void()> load, ReadWhileLoading whileLoading)
{
    // A read held back here leaves m_loadStarted unset, so a later read can still start the load.
    const bool waits = whileLoading == ReadWhileLoading::StartsNone && m_lock.IsHeld();
    if (m_source.isEmpty() && !m_loadStarted && !waits) {
        // Stays set after the load, so a student without a photo is not loaded again on each read;
        // Clear resets it.
        m_loadStarted = true;
        // The owner is the context of the queued call, so Qt drops the call if the owner is
        // destroyed first.
        QMetaObject::invokeMethod(owner, std::move(load), Qt::QueuedConnection);
    }
    return m_source;
}

void StudentPhoto::Clear()
{
    m_image.reset();
    m_source.clear();
    m_loadStarted = false;
}

QCoro::Task<StudentPhoto::Outcome> StudentPhoto::Load(QPointer<QObject> owner, Student& student,
                                                      bool makeImage, std::function<void()> fetched)
{
    Outcome outcome;
    AsyncLock::Holder holder = co_await m_lock.Acquire();
    // An owner replaced while its photo was read takes its lock along: the holder must not free it.
    if (!owner) {
        holder.Dismiss();
        outcome.ownerGone = true;
        co_return outcome;
    }
    if (!m_sources.settings->ShowStudentsPictures()) {
        co_return outcome;
    }
    outcome.ran = true;
    outcome.hadPicture = HasPicture(student);
    if (!m_fetched) {
        std::optional<QString> picture = co_await m_sources.students->GetPictureAsync(student);
        if (!owner) {
            holder.Dismiss();
            outcome.ownerGone = true;
            co_return outcome;
        }
        student.picture = picture;
        // Set even when the store has no picture, so a missing one is not fetched at every load. A
        // fetch that throws never gets here and is tried again.
        m_fetched = true;
        if (fetched) {
            fetched();
        }
    }
    if (!makeImage || m_sources.imageStore == nullptr || !m_sources.decode) {
        co_return outcome;
    }
    outcome.hadImage = IsDecoded();
    QImage image = co_await m_sources.decode(student);
    if (!owner) {
        holder.Dismiss();
        outcome.ownerGone = true;
        co_return outcome;
    }
    outcome.decoded = true;
    if (image.isNull()) {
        m_image.reset();
        m_source.clear();
    } else {
        StudentImageStore::Entry entry = m_sources.imageStore->Add(std::move(image));
        // Replacing the handle releases the previous image; once nobody else holds it, its old key
        // yields a null image.
        m_image = std::move(entry.image);
        m_source = entry.source;
    }
    co_return outcome;
}

} // namespace vellora
