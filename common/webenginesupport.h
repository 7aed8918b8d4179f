#pragma once

#include <QObject>
#include <QUrl>
#include <QtPlugin>

#include <functional>

namespace vellora {

// What the program needs of the web engine beyond its QML views. The engine and the forty-odd
// libraries it brings live in a module of their own, loaded at the first page a view shows: a
// start without a sign-in or a web page never loads them.
class IWebEngineSupport
{
public:
    virtual ~IWebEngineSupport() = default;

    // Hands every address of the program's own schemes that the profile's pages are sent to over
    // to the callback and loads nothing for it (the engine knows no page of these schemes).
    virtual void CatchProgramSchemes(QObject* profile, std::function<void(const QUrl&)> navigate) = 0;
};

} // namespace vellora

#define VelloraWebEngineSupport_iid "org.orvanta.vellora.WebEngineSupport/1"
Q_DECLARE_INTERFACE(vellora::IWebEngineSupport, VelloraWebEngineSupport_iid)
