#pragma once

#include "common/asynclock.h"
#include "models/student.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class IStudentStore;
class IVelloraSettingsService;
class StudentImageStore;

// The photo of one student as a row or an avatar shows it: the picture text is fetched from the
// store once (only while pictures are shown) and decoded into an image the views reach through
// the image store. Loads run one at a time, in the order they were asked for. The owner holds the
// record and tells its views; this keeps what was fetched and decoded.
class StudentPhoto
{
public:
    struct Sources
    {
        IVelloraSettingsService* settings = nullptr;
        IStudentStore* students = nullptr;
        // Without the store or a decoder (a window without the image provider) the owner shows the
        // initials: nothing is decoded.
        StudentImageStore* imageStore = nullptr;
        std::function<QCoro::Task<QImage>(const vellora::Student&)> decode;
    };

    // Whether a read of the source while a load runs starts one more after it.
    enum class ReadWhileLoading
    {
        StartsALoad,
        StartsNone,
    };

    // What one load did, for the owner to announce.
    struct Outcome
    {
        // The owner went while the load ran: nothing of it may be touched.
        bool ownerGone = false;
        // Pictures are shown: the load fetched what it had to.
        bool ran = false;
        // The record held a picture text when the load began, and an image was shown.
        bool hadPicture = false;
        bool hadImage = false;
        // An image was decoded; it may be none.
        bool decoded = false;
    };

    explicit StudentPhoto(Sources sources);
    ~StudentPhoto();

    // A picture text in the record counts as fetched.
    void Take(const vellora::Student& student);
    // The next load reads the stored picture again.
    void FetchAgain() { m_fetched = false; }
    bool IsFetched() const { return m_fetched; }

    // Empty until the photo is decoded. The first read of an empty source starts `load` on the next
    // turn of the event loop: a load whose steps are all ready at once would otherwise announce the
    // change inside the binding that reads it (a binding loop).
    QUrl Source(QObject* owner, std::function<void()> load, ReadWhileLoading whileLoading);
    QImage Image() const { return m_image ? *m_image : QImage(); }
    bool IsDecoded() const { return static_cast<bool>(m_image); }
    // Drops the shown image and its source; the next read of the source loads again.
    void Clear();

    // Waits for the loads before it, fetches the picture text into the record unless it was
    // fetched (calling `fetched` then), and with `makeImage` decodes it. Fails with the error of
    // the fetch or the decoding; the next load runs all the same.
    QCoro::Task<Outcome> Load(QPointer<QObject> owner, vellora::Student& student, bool makeImage,
                              std::function<void()> fetched = {});

private:
    Sources m_sources;
    bool m_fetched = false;
    bool m_loadStarted = false;
    AsyncLock m_lock;
    std::shared_ptr<const QImage> m_image;
    QUrl m_source;
};

} // namespace vellora
