/*
 * Starts loading the web engine on request and tells QML when the attempt ends, through the same
 * signal for success and failure. Readiness is asked of WebEngineModule each time; only the
 * loading flag and the failure text are kept here.
 */
#include "webviews.h"

#include "common/error.h"
#include "common/messageof.h"
#include "common/programmodules.h"

#include <QDebug>
#include <QPointer>

namespace vellora {

WebViews::WebViews(QObject* parent)
    : QObject(parent)
{}

bool WebViews::IsReady() const
{
    return WebEngineModule::Loaded() != nullptr;
}

void WebViews::prepare()
{
    // A failed attempt resets the flag, so a later call tries again.
    if (IsReady() || m_loading) {
        return;
    }
    m_loading = true;
    m_failure.clear();
    // The load may end after this object is gone; the guarded pointer is null then, and the
    // callbacks leave it alone.
    QPointer<WebViews> self(this);
    WebEngineModule::LoadAsync().then(
        [self](IWebEngineSupport*) {
            if (self) {
                self->m_loading = false;
                Q_EMIT self->readyChanged();
            }
        },
        [self](const std::exception& e) {
            const QString message = MessageOf(e);
            qWarning().noquote() << message;
            if (self) {
                self->m_loading = false;
                self->m_failure = message;
                Q_EMIT self->readyChanged();
            }
        });
}

} // namespace vellora
