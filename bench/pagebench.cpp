/*
 * Sets up the engine and view for a page; ShowPage passes the view model as an initial property
 * before setting the source, so the page's bindings find it while loading.
 */
#include "pagebench.h"

#include <QUrl>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace vellora::bench {

PageEngine::PageEngine()
{
    addImportPath(u"qrc:/"_s);
}

std::unique_ptr<QQuickView> ShowPage(QQmlEngine& engine, QObject* viewModel, const QString& file, QSize size)
{
    auto view = std::make_unique<QQuickView>(&engine, nullptr);
    view->setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(viewModel)}});
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(size);
    view->setSource(QUrl(file));
    return view;
}

} // namespace vellora::bench
