#pragma once

#include <QQuickImageProvider>

namespace vellora {

class StudentImageStore;

// Hands the views the student photos that the student view models decoded, under
// "image://studentphotos/<key>". The engine owns the provider; the store outlives the engine.
class StudentImageProvider final : public QQuickImageProvider
{
public:
    explicit StudentImageProvider(const StudentImageStore& store);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    const StudentImageStore& m_store;
};

} // namespace vellora
