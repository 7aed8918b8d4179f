#pragma once

#include "contracts/iappointmentstore.h"
#include "contracts/iattendancestore.h"
#include "contracts/icheckliststore.h"
#include "contracts/icoursestore.h"
#include "contracts/igradingstore.h"
#include "contracts/istudentstore.h"

#include <concepts>
#include <cstddef>

namespace vellora {

// The groups of the store's reads, each the one interface of its group under the name its callers
// use. Null until set.
struct StudentReads
{
    using Interface = IStudentStore;
    IStudentStore* students = nullptr;
};
struct CourseReads
{
    using Interface = ICourseStore;
    ICourseStore* courses = nullptr;
};
struct AppointmentReads
{
    using Interface = IAppointmentStore;
    IAppointmentStore* appointments = nullptr;
};
struct GradingReads
{
    using Interface = IGradingStore;
    IGradingStore* grading = nullptr;
};
struct AttendanceReads
{
    using Interface = IAttendanceStore;
    IAttendanceStore* attendances = nullptr;
};
struct ChecklistReads
{
    using Interface = IChecklistStore;
    IChecklistStore* checklists = nullptr;
};

// The groups of reads a caller uses, and no others: StoreReads<CourseReads, GradingReads> holds
// `courses` and `grading`. Made from the store, which serves every group, from each group's
// interface on its own, or from a wider set of groups. A copy is a few pointers, so a worker
// thread takes its own copy rather than the address of a view model's.
template <class... Groups>
struct StoreReads : Groups...
{
    StoreReads() = default;
    StoreReads(std::nullptr_t) {}

    template <class Store>
    requires(std::derived_from<Store, typename Groups::Interface>&&...) StoreReads(Store& store)
        : Groups{&store}...
    {}

    // Null leaves every group unset.
    template <class Store>
    requires(std::derived_from<Store, typename Groups::Interface>&&...) StoreReads(Store* store)
        : Groups{store}...
    {}

    explicit StoreReads(typename Groups::Interface&... reads) requires(sizeof...(Groups) > 1)
        : Groups{&reads}...
    {}

    template <class... Others>
    requires(std::derived_from<StoreReads<Others...>, Groups>&&...)
        StoreReads(const StoreReads<Others...>& wider)
        : Groups{static_cast<const Groups&>(wider)}...
    {}
};

} // namespace vellora
