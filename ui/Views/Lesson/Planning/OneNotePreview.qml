import QtQuick
import QtWebEngine
import Vellora.UI

// A preview of the OneNote tab: the page's text or its drawings. The page's own HTML is shown
// without scripts and without access to local files; the drawings' viewer page is the program's
// own, and its script reads the drawing beside it.
WebEngineView {
    id: preview

    required property CourseAppointmentLessonPlanningViewModel viewModel
    // The drawings' viewer page rather than the page's text.
    required property bool ink

    objectName: preview.ink ? "OneNoteInkPreview" : "OneNoteTextPreview"
    settings.javascriptEnabled: preview.ink
    settings.localContentCanAccessFileUrls: preview.ink
    settings.localContentCanAccessRemoteUrls: false
    settings.pluginsEnabled: false
    url: preview.ink ? preview.viewModel.inkmlUrl : preview.viewModel.htmlUrl
    onNewWindowRequested: (request) => {
        if (!preview.ink)
            preview.viewModel.openExternalLink(request.requestedUrl)
    }
    onLoadingChanged: (loading) => {
        if (loading.status === WebEngineLoadingInfo.LoadFailedStatus)
            preview.viewModel.previewNavigationFailed()
    }
}
