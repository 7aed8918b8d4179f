#pragma once

#include <memory>
#include <utility>

namespace vellora {

// The rows of one moment, shared: they stay as they were while the snapshot moves on, for as long
// as a handle to them lives.
template <class Rows>
class SnapshotList : public std::shared_ptr<const Rows>
{
    using Base = std::shared_ptr<const Rows>;

public:
    using Base::Base;
    SnapshotList(Base rows) noexcept
        : Base(std::move(rows))
    {}

    const Rows& operator*() const& noexcept { return Base::operator*(); }
    // The rows of a handle that is about to go are handed out as a share of their own (one
    // reference count; the lists are implicitly shared, no row is copied). A loop over
    // `*snapshot.Get()` or a reference bound to it would otherwise read rows that the handle freed at
    // the end of its statement, once a write had replaced the snapshot in the meantime, on this
    // thread or another.
    const Rows operator*() const&& { return Base::operator*(); }
};

} // namespace vellora
