/*
 * Stores the data reads, navigation and scope factory for a search; construction itself reads
 * nothing and leaves the result lists empty.
 */
#include "viewmodels/shell/searchviewmodel.h"

namespace vellora {

SearchViewModel::SearchViewModel(StoreReads<StudentReads, CourseReads, AppointmentReads> data,
                                 INavigationService& navigation, IRequestScopeFactory& factory,
                                 QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_navigation(navigation)
    , m_factory(factory)
{}

} // namespace vellora
